#pragma once

#include <QString>

#include <map>
#include <vector>

// What opening the store did about a damaged file: the file was moved aside and kept, a
// fresh store made, and the readable entries of the boxes worth saving carried over.
struct StoreRecovery
{
    struct Counts
    {
        // Entries carried over into the fresh store.
        int kept = 0;
        // Entries known to have been there that could not be read. A file too damaged to say
        // which entries it held counts none.
        int lost = 0;
    };

    // Where the damaged file is kept; empty when the store opened as it was.
    QString damagedCopy;
    // By box, for every box that was to be carried over.
    std::map<QString, Counts> boxes;

    bool happened() const { return !damagedCopy.isEmpty(); }
    // Summed over those boxes.
    Counts of(const std::vector<QString>& names) const
    {
        Counts sum;
        for (const QString& name : names) {
            if (const auto found = boxes.find(name); found != boxes.end()) {
                sum.kept += found->second.kept;
                sum.lost += found->second.lost;
            }
        }
        return sum;
    }
};
