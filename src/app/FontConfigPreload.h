#pragma once

#include <thread>

// Reads the system's font configuration on a second thread, which joins
// when the object goes. Parsing it takes about as long as connecting to the
// display, and the first widget with text waits for both, so the two run
// side by side.
class FontConfigPreload
{
public:
    FontConfigPreload();

private:
    std::jthread m_thread;
};
