#pragma once

#include <QtGlobal>

// The memory lines of /proc/<pid>/status, in MiB; -1 for a line that is missing.
struct ProcessMemory
{
    double rss = -1;     // VmRSS: resident, all kinds
    double anon = -1;    // RssAnon: heap, stacks, the renderer's buffers
    double file = -1;    // RssFile: mapped libraries and fonts
    double shmem = -1;   // RssShmem: shared memory (X11 images, GPU buffers)
    double peakRss = -1; // VmHWM

    static ProcessMemory of(qint64 pid);
};
