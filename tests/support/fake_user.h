#pragma once

#include "platform/desktop_windows.h"

#include <xcb/xcb.h>
#include <xcb/xtest.h>

#include <cstdint>
#include <cstdlib>
#include <optional>

namespace norva::test {

// A second X connection that plays the user through XTEST: the pointer, its buttons and keys.
// Header-only; a test that uses it links xcb and xcb-xtest.
class FakeUser {
public:
    FakeUser() : FConn(xcb_connect(nullptr, nullptr)) {
        FRoot = xcb_setup_roots_iterator(xcb_get_setup(FConn)).data->root;
    }
    ~FakeUser() { xcb_disconnect(FConn); }
    FakeUser(const FakeUser &) = delete;
    FakeUser &operator=(const FakeUser &) = delete;

    void MoveTo(int aX, int aY) { Fake(XCB_MOTION_NOTIFY, 0, aX, aY); }
    // Button 1 (left) unless told; 3 is the right button.
    void Button(bool aDown, std::uint8_t aButton = 1) {
        Fake(aDown ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, aButton, 0, 0);
    }
    void Key(std::uint32_t aKeysym, bool aDown) {
        Fake(aDown ? XCB_KEY_PRESS : XCB_KEY_RELEASE, KeycodeOf(aKeysym), 0, 0);
    }
    // Top-left corner of a window on the screen.
    std::optional<norva::platform::TScreenPoint> Origin(norva::platform::TWindowHandle aWindow) {
        auto *r = xcb_translate_coordinates_reply(
            FConn, xcb_translate_coordinates(FConn, aWindow, FRoot, 0, 0), nullptr);
        if (!r)
            return std::nullopt;
        const norva::platform::TScreenPoint p{r->dst_x, r->dst_y};
        std::free(r);
        return p;
    }

    // Width and height of a window.
    std::optional<norva::platform::TScreenPoint> Size(norva::platform::TWindowHandle aWindow) {
        auto *r = xcb_get_geometry_reply(FConn, xcb_get_geometry(FConn, aWindow), nullptr);
        if (!r)
            return std::nullopt;
        const norva::platform::TScreenPoint p{r->width, r->height};
        std::free(r);
        return p;
    }

private:
    // The input is faked, then a round trip makes sure the server has seen it.
    void Fake(std::uint8_t aType, std::uint8_t aDetail, int aX, int aY) {
        xcb_test_fake_input(FConn, aType, aDetail, XCB_CURRENT_TIME,
                            aType == XCB_MOTION_NOTIFY ? FRoot : xcb_window_t{XCB_WINDOW_NONE},
                            static_cast<int16_t>(aX), static_cast<int16_t>(aY), 0);
        std::free(xcb_get_input_focus_reply(FConn, xcb_get_input_focus(FConn), nullptr));
    }

    xcb_keycode_t KeycodeOf(std::uint32_t aKeysym) {
        const xcb_setup_t *setup = xcb_get_setup(FConn);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *r = xcb_get_keyboard_mapping_reply(
            FConn, xcb_get_keyboard_mapping(FConn, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        if (r) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
            for (int code = 0; code < count && !found; ++code)
                if (syms[code * r->keysyms_per_keycode] == aKeysym)
                    found = static_cast<xcb_keycode_t>(setup->min_keycode + code);
            std::free(r);
        }
        return found;
    }

    xcb_connection_t *FConn;
    xcb_window_t FRoot;
};

} // namespace norva::test
