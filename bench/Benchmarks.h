#pragma once

#include "SampleFiles.h"

#include <QtGlobal>
#include <string>
#include <vector>

// Each family registers its benchmarks; they generate their files on first run.
void registerLoadBenchmarks(SampleFiles &files);
void registerFirstLineBenchmarks(SampleFiles &files);
void registerPeerBenchmarks(SampleFiles &files);
void registerMemoryBenchmarks(SampleFiles &files);

// The shapes whose memory is probed in both views, each in a process of
// its own: "memory/NAME" and "memory_explanation/NAME".
struct MemoryShape
{
    std::string name;
    SampleFiles::Kind kind;
    qsizetype size;
};
const std::vector<MemoryShape> &memoryShapes();
