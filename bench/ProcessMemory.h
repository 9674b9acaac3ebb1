#pragma once

#include <QtGlobal>

// This process's memory in bytes, as the kernel sees it.
class ProcessMemory
{
public:
    static qint64 resident();
    static qint64 peakResident();
    // Address space, which an address-space limit counts.
    static qint64 mapped();
    // Since the process started; it cannot count anew.
    static qint64 peakMapped();
    // From here on the peak counts anew.
    static void resetPeak();
};
