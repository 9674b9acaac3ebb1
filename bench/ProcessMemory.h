#pragma once

#include <QtGlobal>

// This process's memory in bytes, as the kernel sees it.
class ProcessMemory
{
public:
    static qint64 resident();
    static qint64 peakResident();
    // From here on the peak counts anew.
    static void resetPeak();
};
