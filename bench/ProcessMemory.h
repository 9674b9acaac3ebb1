#pragma once

#include <QtGlobal>

// This process's memory in bytes, as the kernel and the allocator see it.
class ProcessMemory
{
public:
    static qint64 resident();
    static qint64 peakResident();
    // From here on the peak counts anew.
    static void resetPeak();
    static qint64 heapInUse();
};
