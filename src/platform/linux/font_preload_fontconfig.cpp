#include "platform/font_preload.h"

#include <fontconfig/fontconfig.h>

namespace norva::platform {

// The toolkit's font database starts with FcInit too: once the configuration is loaded, its call
// only takes the loaded one.
TFontPreload::TFontPreload() : m_thread([] { FcInit(); }) {}

TFontPreload::~TFontPreload() {
    wait();
}

void TFontPreload::wait() {
    if (m_thread.joinable())
        m_thread.join();
}

} // namespace norva::platform
