#pragma once

#include <cstdio>

// The benchmarks print one table: every figure next to its floor, the least the same work costs
// on this machine (raw SQLite, the JSON decoder, or a goal where no floor can be measured), taken
// in the same run so that a slow disk or a busy machine shows in both. scripts/bench.sh merges
// the rows of all benchmarks under one header.
inline void printFigureHeader()
{
    std::printf("| Figure | Time | Floor | Ratio | Floor is |\n");
    std::printf("|---|---:|---:|---:|---|\n");
}

inline void printFigure(const char* name, double ms, double floorMs, const char* floorIs)
{
    std::printf("| %s | %.3f ms | %.3f ms | %.2f | %s |\n", name, ms, floorMs,
                floorMs > 0 ? ms / floorMs : 0.0, floorIs);
    std::fflush(stdout);
}
