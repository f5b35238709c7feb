#pragma once

// How much memory the process holds now.
struct MemoryUse {
    double residentMb = 0;  // resident set, from /proc/self/statm
    double heapMb = 0;      // bytes handed out by malloc and not yet freed
};

MemoryUse MeasureMemory();
