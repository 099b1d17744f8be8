#pragma once

#include <thread>

namespace norva::platform {

// Reads the system's font configuration on a thread of its own while the program starts, so that
// the first text laid out does not wait for it. wait() (or the destructor) joins the thread;
// call it before the toolkit first asks for fonts, so that both never read the configuration.
class TFontPreload {
public:
    TFontPreload();
    ~TFontPreload();
    TFontPreload(const TFontPreload &) = delete;
    TFontPreload &operator=(const TFontPreload &) = delete;

    void wait();

private:
    std::thread m_thread;
};

} // namespace norva::platform
