#pragma once

#include <QElapsedTimer>

#include <algorithm>
#include <functional>
#include <vector>

// The value below which `share` (0..1) of the samples lie.
inline double percentile(std::vector<double> samples, double share)
{
    std::sort(samples.begin(), samples.end());
    const auto index = std::size_t(share * double(samples.size() - 1) + 0.5);
    return samples[index];
}

// The fastest of a few runs, in milliseconds: the machine is shared, and other work only ever
// adds time. `prepare` runs untimed before each run (for example to open the store afresh, so
// that every run starts cold).
inline double fastestMs(int runs, const std::function<void()>& work,
                        const std::function<void()>& prepare = {})
{
    std::vector<double> times;
    for (int i = 0; i < runs; ++i) {
        if (prepare) {
            prepare();
        }
        QElapsedTimer timer;
        timer.start();
        work();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    return *std::min_element(times.begin(), times.end());
}
