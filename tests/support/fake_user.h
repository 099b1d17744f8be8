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
    FakeUser() : m_conn(xcb_connect(nullptr, nullptr)) {
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_conn)).data->root;
    }
    ~FakeUser() { xcb_disconnect(m_conn); }
    FakeUser(const FakeUser &) = delete;
    FakeUser &operator=(const FakeUser &) = delete;

    void moveTo(int x, int y) { fake(XCB_MOTION_NOTIFY, 0, x, y); }
    // Button 1 (left) unless told; 3 is the right button.
    void button(bool down, std::uint8_t button = 1) {
        fake(down ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE, button, 0, 0);
    }
    void key(std::uint32_t keysym, bool down) {
        fake(down ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycodeOf(keysym), 0, 0);
    }
    // Top-left corner of a window on the screen.
    std::optional<norva::platform::TScreenPoint> origin(norva::platform::TWindowHandle window) {
        auto *r = xcb_translate_coordinates_reply(
            m_conn, xcb_translate_coordinates(m_conn, window, m_root, 0, 0), nullptr);
        if (!r)
            return std::nullopt;
        const norva::platform::TScreenPoint p{r->dst_x, r->dst_y};
        std::free(r);
        return p;
    }

    // Width and height of a window.
    std::optional<norva::platform::TScreenPoint> size(norva::platform::TWindowHandle window) {
        auto *r = xcb_get_geometry_reply(m_conn, xcb_get_geometry(m_conn, window), nullptr);
        if (!r)
            return std::nullopt;
        const norva::platform::TScreenPoint p{r->width, r->height};
        std::free(r);
        return p;
    }

private:
    // The input is faked, then a round trip makes sure the server has seen it.
    void fake(std::uint8_t type, std::uint8_t detail, int x, int y) {
        xcb_test_fake_input(m_conn, type, detail, XCB_CURRENT_TIME,
                            type == XCB_MOTION_NOTIFY ? m_root : xcb_window_t{XCB_WINDOW_NONE},
                            static_cast<int16_t>(x), static_cast<int16_t>(y), 0);
        std::free(xcb_get_input_focus_reply(m_conn, xcb_get_input_focus(m_conn), nullptr));
    }

    xcb_keycode_t keycodeOf(std::uint32_t keysym) {
        const xcb_setup_t *setup = xcb_get_setup(m_conn);
        const int count = setup->max_keycode - setup->min_keycode + 1;
        auto *r = xcb_get_keyboard_mapping_reply(
            m_conn, xcb_get_keyboard_mapping(m_conn, setup->min_keycode, count), nullptr);
        xcb_keycode_t found = 0;
        if (r) {
            const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(r);
            for (int code = 0; code < count && !found; ++code)
                if (syms[code * r->keysyms_per_keycode] == keysym)
                    found = static_cast<xcb_keycode_t>(setup->min_keycode + code);
            std::free(r);
        }
        return found;
    }

    xcb_connection_t *m_conn;
    xcb_window_t m_root;
};

} // namespace norva::test
