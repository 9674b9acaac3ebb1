#pragma once

#include <ctime>

// CPU seconds the calling thread has used since construction. Other
// processes on the machine stretch wall time but not this, so repetitions
// and the two sides of a ratio agree far better.
class Stopwatch
{
public:
    double seconds() const { return now() - start_; }

private:
    static double now()
    {
        timespec time {};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
        return double(time.tv_sec) + double(time.tv_nsec) * 1e-9;
    }

    double start_ = now();
};
