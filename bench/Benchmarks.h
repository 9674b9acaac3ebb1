#pragma once

class SampleFiles;

// Each family registers its benchmarks; they generate their files on first run.
void registerLoadBenchmarks(SampleFiles &files);
void registerFirstLineBenchmarks(SampleFiles &files);
void registerPeerBenchmarks(SampleFiles &files);
void registerMemoryBenchmarks(SampleFiles &files);
