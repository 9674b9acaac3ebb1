#pragma once

#include <thread>

// Reads the system's font configuration on a second thread. Parsing it takes
// about as long as connecting to the display, and the first widget with text
// waits for both, so the two run side by side.
class FontConfigPreload
{
public:
    FontConfigPreload();
    ~FontConfigPreload();

    FontConfigPreload(const FontConfigPreload &) = delete;
    FontConfigPreload &operator=(const FontConfigPreload &) = delete;

private:
    std::thread m_thread;
};
