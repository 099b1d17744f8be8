// Desktop windows on X11 through xcb and the EWMH hints; a tree walk when no window manager runs.
#include "platform/desktop_windows.h"

#include <xcb/res.h>
#include <xcb/screensaver.h>
#include <xcb/xcb.h>
#include <xcb/xcb_ewmh.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

namespace norva::platform {

namespace {

// The ICCCM IconicState: the value of WM_STATE for a minimized window and the argument of a
// WM_CHANGE_STATE request.
constexpr std::uint32_t kIconicState = 3;
constexpr std::uint32_t kTitleWords = 1024; // titles up to 4 KiB

// Frees an xcb reply when it goes out of scope.
template <typename T> struct TReply {
    T *p = nullptr;
    explicit TReply(T *pArg) : p(pArg) {}
    TReply(const TReply &) = delete;
    TReply &operator=(const TReply &) = delete;
    // xcb replies are malloc'd by the library, so free(), not delete, releases them.
    ~TReply() { std::free(p); }
    T *operator->() const { return p; }
    explicit operator bool() const { return p != nullptr; }
};

// Reply of a request whose error, if any, is dropped: a window may vanish at any time.
xcb_get_property_reply_t *propertyReply(xcb_connection_t *conn, xcb_get_property_cookie_t c) {
    xcb_generic_error_t *error = nullptr;
    xcb_get_property_reply_t *reply = xcb_get_property_reply(conn, c, &error);
    // On an error the reply is null, and both are freed, so callers see only null ("no usable
    // property") for a vanished window or a failed read.
    if (error) {
        std::free(error);
        std::free(reply);
        return nullptr;
    }
    return reply;
}

// Each byte of 0x80 and above becomes two UTF-8 bytes; for example, 0xE9 becomes 0xC3 (0xC0 | 3)
// followed by 0xA9 (0x80 | 0x29).
std::string latin1ToUtf8(const char *text, int length) {
    std::string out;
    out.reserve(length);
    for (int i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

class TNoDesktop final : public TDesktopWindows {
public:
    bool hasDisplay() const override { return false; }
    std::vector<TDesktopWindow> topLevelWindows() override { return {}; }
    std::optional<TScreenPoint> pointerPosition() override { return std::nullopt; }
    TWindowHandle windowAt(TScreenPoint) override { return kNoWindow; }
    bool isWindow(TWindowHandle) override { return false; }
    std::optional<std::string> windowTitle(TWindowHandle) override { return std::nullopt; }
    long windowPid(TWindowHandle) override { return 0; }
    bool closeWindow(TWindowHandle) override { return false; }
    bool minimizeWindow(TWindowHandle) override { return false; }
    bool restoreWindow(TWindowHandle) override { return false; }
    bool activateWindow(TWindowHandle) override { return false; }
    std::optional<std::uint64_t> idleMilliseconds() override { return std::nullopt; }
    std::optional<TKeyStates> keysDown() override { return std::nullopt; }
};

class TX11Desktop final : public TDesktopWindows {
public:
    // The EWMH atom requests and the three ICCCM intern requests are all sent before any reply is
    // read, so the atoms cost one round trip.
    TX11Desktop(xcb_connection_t *conn, int screen) : m_conn(conn), m_screenNumber(screen) {
        xcb_intern_atom_cookie_t *ewmhCookies = xcb_ewmh_init_atoms(m_conn, &m_ewmh);
        const char *names[] = {"WM_STATE", "WM_CHANGE_STATE", "WM_DELETE_WINDOW"};
        xcb_intern_atom_cookie_t cookies[3];
        for (int i = 0; i < 3; ++i)
            cookies[i] = xcb_intern_atom(m_conn, 0, std::strlen(names[i]), names[i]);
        // m_ewmhReady stays false if the EWMH atoms could not be set up; usable() then fails and
        // openDesktopWindows falls back to TNoDesktop.
        m_ewmhReady = ewmhCookies && xcb_ewmh_init_atoms_replies(&m_ewmh, ewmhCookies, nullptr);
        xcb_atom_t *targets[] = {&m_wmState, &m_wmChangeState, &m_wmDeleteWindow};
        for (int i = 0; i < 3; ++i) {
            // An atom whose intern reply fails stays XCB_ATOM_NONE.
            TReply<xcb_intern_atom_reply_t> r(xcb_intern_atom_reply(m_conn, cookies[i], nullptr));
            *targets[i] = r ? r->atom : xcb_atom_t{XCB_ATOM_NONE};
        }
        xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(m_conn));
        // The screen number comes from xcb_connect. If it is past the last screen, m_root stays
        // XCB_WINDOW_NONE and the object is not usable.
        for (int i = 0; i < screen && it.rem; ++i)
            xcb_screen_next(&it);
        m_root = it.rem ? it.data->root : xcb_window_t{XCB_WINDOW_NONE};
        const xcb_query_extension_reply_t *saver =
            xcb_get_extension_data(m_conn, &xcb_screensaver_id);
        // The screensaver extension's presence is checked once here; without it, idleMilliseconds
        // always answers nullopt.
        m_hasScreenSaver = saver && saver->present;
    }

    ~TX11Desktop() override {
        // The EWMH atom data is wiped only when it was set up, and the connection is closed last,
        // because the object owns it.
        if (m_ewmhReady)
            xcb_ewmh_connection_wipe(&m_ewmh);
        xcb_disconnect(m_conn);
    }

    bool hasDisplay() const override { return usable(); }

    std::vector<TDesktopWindow> topLevelWindows() override {
        if (!usable())
            return {};
        // The table follows the stacking order of clientsTopFirst, minus windows that vanished
        // before their properties were read.
        return readTable(clientsTopFirst());
    }

    std::optional<TScreenPoint> pointerPosition() override {
        if (!usable())
            return std::nullopt;
        TReply<xcb_query_pointer_reply_t> r(
            xcb_query_pointer_reply(m_conn, xcb_query_pointer(m_conn, m_root), nullptr));
        // same_screen is false when the pointer is on another screen of the display; the
        // coordinates would then mean nothing on this root.
        if (!r || !r->same_screen)
            return std::nullopt;
        return TScreenPoint{r->root_x, r->root_y};
    }

    TWindowHandle windowAt(TScreenPoint point) override {
        if (!usable())
            return kNoWindow;
        // Translating the point from root to root yields, as child, the topmost mapped child of
        // the root under the point: often a frame, which clientOf then takes down to its client.
        TReply<xcb_translate_coordinates_reply_t> r(xcb_translate_coordinates_reply(
            m_conn,
            xcb_translate_coordinates(m_conn, m_root, m_root, static_cast<int16_t>(point.x),
                                      static_cast<int16_t>(point.y)),
            nullptr));
        if (!r || r->child == XCB_WINDOW_NONE)
            return kNoWindow;
        return clientOf(r->child);
    }

    bool isWindow(TWindowHandle window) override {
        // A window whose attributes cannot be fetched, because it was destroyed or never existed,
        // counts as no window.
        if (!usable() || window == kNoWindow)
            return false;
        TReply<xcb_get_window_attributes_reply_t> r(xcb_get_window_attributes_reply(
            m_conn, xcb_get_window_attributes(m_conn, window), nullptr));
        return static_cast<bool>(r);
    }

    std::optional<std::string> windowTitle(TWindowHandle window) override {
        if (!usable() || window == kNoWindow)
            return std::nullopt;
        // The title goes through readTable, so it follows the same _NET_WM_NAME-then-WM_NAME
        // preference as the window list.
        const auto table = readTable({window});
        if (table.empty())
            return std::nullopt;
        return table.front().title;
    }

    long windowPid(TWindowHandle window) override {
        if (!usable() || window == kNoWindow)
            return 0;
        const auto table = readTable({window});
        return table.empty() ? 0 : table.front().pid;
    }

    bool closeWindow(TWindowHandle window) override {
        if (!isWindow(window))
            return false;
        // With a manager that lists _NET_CLOSE_WINDOW, the request goes through it, and the
        // manager decides how to close the window.
        if (windowManagerSupports(m_ewmh._NET_CLOSE_WINDOW)) {
            xcb_ewmh_request_close_window(&m_ewmh, m_screenNumber, window, XCB_CURRENT_TIME,
                                          XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER);
            return flushed();
        }
        // No window manager to ask: the ICCCM close request goes to the window itself.
        if (!hasAtom(window, m_ewmh.WM_PROTOCOLS, XCB_ATOM_ATOM, m_wmDeleteWindow))
            return false;
        // The ICCCM WM_DELETE_WINDOW message: the type is WM_PROTOCOLS, data32[0] names the
        // protocol and data32[1] carries the timestamp.
        xcb_client_message_event_t ev{};
        ev.response_type = XCB_CLIENT_MESSAGE;
        ev.format = 32;
        ev.window = window;
        ev.type = m_ewmh.WM_PROTOCOLS;
        ev.data.data32[0] = m_wmDeleteWindow;
        ev.data.data32[1] = XCB_CURRENT_TIME;
        // An empty event mask sends the event to the client that created the window, which is the
        // one that handles the close.
        xcb_send_event(m_conn, 0, window, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&ev));
        return flushed();
    }

    bool minimizeWindow(TWindowHandle window) override {
        if (!isWindow(window))
            return false;
        // A running manager is asked through a WM_CHANGE_STATE message to the root with
        // IconicState. Without one, the window is simply unmapped, because nothing else would
        // iconify it.
        if (windowManagerRunning()) {
            xcb_client_message_event_t ev{};
            ev.response_type = XCB_CLIENT_MESSAGE;
            ev.format = 32;
            ev.window = window;
            ev.type = m_wmChangeState;
            ev.data.data32[0] = kIconicState;
            xcb_send_event(m_conn, 0, m_root,
                           XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT |
                               XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                           reinterpret_cast<const char *>(&ev));
        } else {
            xcb_unmap_window(m_conn, window);
        }
        return flushed();
    }

    bool restoreWindow(TWindowHandle window) override {
        if (!isWindow(window))
            return false;
        // Mapping an iconic window makes it normal again; the activation raises it.
        xcb_map_window(m_conn, window);
        // The result is that of the activation, whose flush also sends the map request.
        return activateWindow(window);
    }

    bool activateWindow(TWindowHandle window) override {
        if (!isWindow(window))
            return false;
        // A running manager receives a _NET_ACTIVE_WINDOW request. Without one, the window is
        // raised in the stacking order and given the input focus directly.
        if (windowManagerRunning()) {
            xcb_ewmh_request_change_active_window(&m_ewmh, m_screenNumber, window,
                                                  XCB_EWMH_CLIENT_SOURCE_TYPE_OTHER,
                                                  XCB_CURRENT_TIME, XCB_WINDOW_NONE);
        } else {
            const std::uint32_t above = XCB_STACK_MODE_ABOVE;
            xcb_configure_window(m_conn, window, XCB_CONFIG_WINDOW_STACK_MODE, &above);
            xcb_set_input_focus(m_conn, XCB_INPUT_FOCUS_POINTER_ROOT, window, XCB_CURRENT_TIME);
        }
        return flushed();
    }

    bool setKeepAbove(TWindowHandle window, bool above) override {
        if (!isWindow(window) || !windowManagerRunning())
            return false;
        // A managed window must ask the manager, which owns the state of mapped windows; a
        // withdrawn window has its _NET_WM_STATE written directly.
        return isManaged(window) ? requestKeepAbove(window, above) : writeKeepAbove(window, above);
    }

    std::optional<bool> keepsAbove(TWindowHandle window) override {
        if (!isWindow(window))
            return std::nullopt;
        // The answer is false both when the state lacks _NET_WM_STATE_ABOVE and when the property
        // cannot be read.
        return hasAtom(window, m_ewmh._NET_WM_STATE, XCB_ATOM_ATOM, m_ewmh._NET_WM_STATE_ABOVE);
    }

    std::optional<std::uint64_t> idleMilliseconds() override {
        if (!usable() || !m_hasScreenSaver)
            return std::nullopt;
        TReply<xcb_screensaver_query_info_reply_t> r(xcb_screensaver_query_info_reply(
            m_conn, xcb_screensaver_query_info(m_conn, m_root), nullptr));
        if (!r)
            return std::nullopt;
        // ms_since_user_input counts time since the last keyboard or pointer input seen by the
        // server.
        return r->ms_since_user_input;
    }

    std::optional<TKeyStates> keysDown() override {
        if (!usable())
            return std::nullopt;
        const xcb_setup_t *setup = xcb_get_setup(m_conn);
        const auto first = setup->min_keycode;
        // Keycodes run from min_keycode to max_keycode inclusive; the mapping request covers
        // exactly that range.
        const int count = setup->max_keycode - first + 1;
        // All three questions in flight at once.
        auto keymapCookie = xcb_query_keymap(m_conn);
        auto mappingCookie = xcb_get_keyboard_mapping(m_conn, first, count);
        auto pointerCookie = xcb_query_pointer(m_conn, m_root);
        TReply<xcb_query_keymap_reply_t> keymap(
            xcb_query_keymap_reply(m_conn, keymapCookie, nullptr));
        TReply<xcb_get_keyboard_mapping_reply_t> mapping(
            xcb_get_keyboard_mapping_reply(m_conn, mappingCookie, nullptr));
        TReply<xcb_query_pointer_reply_t> pointer(
            xcb_query_pointer_reply(m_conn, pointerCookie, nullptr));
        // A missing pointer reply only drops the mouse-button entries; a missing keymap or mapping
        // gives no answer at all.
        if (!keymap || !mapping)
            return std::nullopt;
        TKeyStates down{};
        const xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(mapping.p);
        const int perCode = mapping->keysyms_per_keycode;
        for (int code = first; code <= setup->max_keycode; ++code) {
            // The keymap is a 256-bit mask in which keycode c is bit c % 8 of byte c / 8; for
            // example, keycode 50 is bit 2 of byte 6.
            if (!(keymap->keys[code / 8] & (1u << (code % 8))) || perCode == 0)
                continue;
            // Only the first keysym of each keycode (the one without modifiers) is translated, so
            // a key maps to one virtual key whatever the shift state.
            const TVirtualKeys vks = virtualKeysOfKeysym(syms[(code - first) * perCode]);
            if (vks.generic)
                down[vks.generic] = true;
            if (vks.sided)
                down[vks.sided] = true;
        }
        if (pointer) {
            // X button 2 is the middle button and button 3 is the right one, hence the crossed
            // order of the virtual-key codes.
            down[0x01] = pointer->mask & XCB_BUTTON_MASK_1; // VK_LBUTTON
            down[0x04] = pointer->mask & XCB_BUTTON_MASK_2; // VK_MBUTTON
            down[0x02] = pointer->mask & XCB_BUTTON_MASK_3; // VK_RBUTTON
        }
        return down;
    }

private:
    bool usable() const {
        // The object is usable only with EWMH atoms, a root window and a healthy connection; every
        // public query checks this first.
        return m_ewmhReady && m_root != XCB_WINDOW_NONE && !xcb_connection_has_error(m_conn);
    }

    // xcb_flush returns a value of 0 or less when the connection failed, so true means the
    // requests left the client.
    bool flushed() { return xcb_flush(m_conn) > 0; }

    // A window manager announces itself by a check window that names itself.
    bool windowManagerRunning() {
        // A stale property left by a dead manager points to a window that is gone or no longer
        // names itself, so both reads are needed before the manager counts as running.
        auto rootCookie = xcb_get_property(m_conn, 0, m_root, m_ewmh._NET_SUPPORTING_WM_CHECK,
                                           XCB_ATOM_WINDOW, 0, 1);
        TReply<xcb_get_property_reply_t> root(propertyReply(m_conn, rootCookie));
        const xcb_window_t check = firstValue(root.p, XCB_ATOM_WINDOW);
        if (check == XCB_WINDOW_NONE)
            return false;
        auto selfCookie = xcb_get_property(m_conn, 0, check, m_ewmh._NET_SUPPORTING_WM_CHECK,
                                           XCB_ATOM_WINDOW, 0, 1);
        TReply<xcb_get_property_reply_t> self(propertyReply(m_conn, selfCookie));
        return firstValue(self.p, XCB_ATOM_WINDOW) == check;
    }

    // A window the manager has taken is mapped or iconic. A withdrawn one is unmapped, and its
    // WM_STATE is gone, says withdrawn, or still says normal when the manager leaves it.
    bool isManaged(xcb_window_t window) {
        auto stateCookie = xcb_get_property(m_conn, 0, window, m_wmState, m_wmState, 0, 1);
        auto mapCookie = xcb_get_window_attributes(m_conn, window);
        TReply<xcb_get_property_reply_t> state(propertyReply(m_conn, stateCookie));
        TReply<xcb_get_window_attributes_reply_t> map(
            xcb_get_window_attributes_reply(m_conn, mapCookie, nullptr));
        // For example, WM_STATE = 1 (normal) on a mapped window is managed; the same value on an
        // unmapped window, or no WM_STATE (0), is not; 3 (iconic) is managed even though unmapped.
        const std::uint32_t wmState =
            state && state->type == m_wmState ? firstValue(state.p, m_wmState) : 0;
        if (wmState == kIconicState)
            return true;
        return wmState != 0 && map && map->map_state != XCB_MAP_STATE_UNMAPPED;
    }

    // The state change of a managed window is a request to the manager (client message to the
    // root window, source: an application).
    bool requestKeepAbove(xcb_window_t window, bool above) {
        // The request carries ADD or REMOVE for _NET_WM_STATE_ABOVE alone, so the other state
        // atoms are left untouched.
        xcb_ewmh_request_change_wm_state(&m_ewmh, m_screenNumber, window,
                                         above ? XCB_EWMH_WM_STATE_ADD : XCB_EWMH_WM_STATE_REMOVE,
                                         m_ewmh._NET_WM_STATE_ABOVE, XCB_ATOM_NONE,
                                         XCB_EWMH_CLIENT_SOURCE_TYPE_NORMAL);
        return flushed();
    }

    // A withdrawn window sets its own state; the manager reads it when the window maps.
    bool writeKeepAbove(xcb_window_t window, bool aboveArg) {
        // Up to 1024 atoms of the current state are read, so that rewriting the property keeps
        // them.
        TReply<xcb_get_property_reply_t> r(
            propertyReply(m_conn, xcb_get_property(m_conn, 0, window, m_ewmh._NET_WM_STATE,
                                                   XCB_ATOM_ATOM, 0, 1024)));
        std::vector<xcb_atom_t> atoms;
        if (r && r->type == XCB_ATOM_ATOM && r->format == 32) {
            const auto *values = static_cast<const xcb_atom_t *>(xcb_get_property_value(r.p));
            atoms.assign(values, values + xcb_get_property_value_length(r.p) / 4);
        }
        const xcb_atom_t above = m_ewmh._NET_WM_STATE_ABOVE;
        // Removing every copy first and then appending at most one leaves exactly one
        // _NET_WM_STATE_ABOVE when above is asked, and none otherwise.
        atoms.erase(std::remove(atoms.begin(), atoms.end(), above), atoms.end());
        if (aboveArg)
            atoms.push_back(above);
        const xcb_void_cookie_t change = xcb_change_property_checked(
            m_conn, XCB_PROP_MODE_REPLACE, window, m_ewmh._NET_WM_STATE, XCB_ATOM_ATOM, 32,
            static_cast<std::uint32_t>(atoms.size()), atoms.data());
        // Waited for: the window's owner maps it on a connection of its own right after.
        xcb_generic_error_t *error = xcb_request_check(m_conn, change);
        // The error is freed before the test; only whether it was null is used afterwards.
        std::free(error);
        return error == nullptr;
    }

    bool windowManagerSupports(xcb_atom_t hint) {
        // A hint counts only while a manager is running and lists it in _NET_SUPPORTED on the
        // root.
        return windowManagerRunning() &&
               hasAtom(m_root, m_ewmh._NET_SUPPORTED, XCB_ATOM_ATOM, hint);
    }

    static std::uint32_t firstValue(const xcb_get_property_reply_t *reply, xcb_atom_t type) {
        // A missing reply, a wrong type, a non-32-bit format or an empty value all give 0, which
        // callers read as none.
        if (!reply || reply->type != type || reply->format != 32 ||
            xcb_get_property_value_length(reply) < 4)
            return 0;
        return *static_cast<const std::uint32_t *>(xcb_get_property_value(reply));
    }

    bool hasAtom(xcb_window_t window, xcb_atom_t property, xcb_atom_t type, xcb_atom_t atom) {
        TReply<xcb_get_property_reply_t> r(
            propertyReply(m_conn, xcb_get_property(m_conn, 0, window, property, type, 0, 1024)));
        // A property of another format, or one that is absent, contains no atom.
        if (!r || r->format != 32)
            return false;
        const auto *atoms = static_cast<const xcb_atom_t *>(xcb_get_property_value(r.p));
        const int n = xcb_get_property_value_length(r.p) / 4;
        return std::find(atoms, atoms + n, atom) != atoms + n;
    }

    std::vector<xcb_window_t> clientsTopFirst() {
        if (windowManagerRunning()) {
            TReply<xcb_get_property_reply_t> r(propertyReply(
                m_conn, xcb_get_property(m_conn, 0, m_root, m_ewmh._NET_CLIENT_LIST_STACKING,
                                         XCB_ATOM_WINDOW, 0, 65536)));
            // EWMH lists _NET_CLIENT_LIST_STACKING from bottom to top, so it is reversed here to
            // put the topmost window first; up to 65536 windows are read.
            if (r && r->type == XCB_ATOM_WINDOW && r->format == 32) {
                const auto *w = static_cast<const xcb_window_t *>(xcb_get_property_value(r.p));
                const int n = xcb_get_property_value_length(r.p) / 4;
                return std::vector<xcb_window_t>(std::reverse_iterator(w + n),
                                                 std::reverse_iterator(w));
            }
        }
        // Without a manager, or without a readable stacking list, the window tree is walked
        // instead.
        return walkTree();
    }

    // Mapped top-level windows, topmost first, each taken to its client window.
    std::vector<xcb_window_t> walkTree() {
        TReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(m_conn, xcb_query_tree(m_conn, m_root), nullptr));
        if (!tree)
            return {};
        const xcb_window_t *children = xcb_query_tree_children(tree.p);
        const int n = xcb_query_tree_children_length(tree.p);
        std::vector<xcb_get_window_attributes_cookie_t> cookies(n);
        // All attribute requests are sent before any reply is read, so the filter costs one round
        // trip.
        for (int i = 0; i < n; ++i)
            cookies[i] = xcb_get_window_attributes(m_conn, children[i]);
        std::vector<xcb_window_t> shown;
        for (int i = 0; i < n; ++i) {
            TReply<xcb_get_window_attributes_reply_t> a(
                xcb_get_window_attributes_reply(m_conn, cookies[i], nullptr));
            // Only windows that are visible on screen and are not override-redirect (menus,
            // tooltips) are taken.
            if (a && a->map_state == XCB_MAP_STATE_VIEWABLE && !a->override_redirect)
                shown.push_back(children[i]);
        }
        std::reverse(shown.begin(), shown.end()); // query_tree lists bottom first
        return clientsOf(shown);
    }

    // The single-window case of clientsOf, which always returns a vector as long as its input, so
    // front() exists.
    TWindowHandle clientOf(xcb_window_t window) { return clientsOf({window}).front(); }

    // A window carrying WM_STATE is a client; a frame answers with the first descendant that
    // carries it; a window with neither (no window manager) stands for itself.
    std::vector<xcb_window_t> clientsOf(const std::vector<xcb_window_t> &windows) {
        // Each window starts as its own answer, so one with no client found within three levels
        // stands for itself.
        std::vector<xcb_window_t> out = windows;
        std::vector<std::size_t> pending(windows.size());
        for (std::size_t i = 0; i < pending.size(); ++i)
            pending[i] = i;
        std::vector<std::vector<xcb_window_t>> candidates(windows.size());
        for (std::size_t i = 0; i < windows.size(); ++i)
            candidates[i] = {windows[i]};
        // Level 0 tests the windows themselves, level 1 their children and level 2 their
        // grandchildren; each level costs one batch of property requests and, before descending,
        // one batch of tree queries.
        for (int depth = 0; depth < 3 && !pending.empty(); ++depth) {
            // Which candidates carry WM_STATE: one batch for all windows still open.
            std::vector<std::vector<xcb_get_property_cookie_t>> stateCookies(pending.size());
            for (std::size_t p = 0; p < pending.size(); ++p)
                for (xcb_window_t w : candidates[pending[p]])
                    stateCookies[p].push_back(
                        xcb_get_property(m_conn, 0, w, m_wmState, m_wmState, 0, 2));
            std::vector<std::size_t> still;
            for (std::size_t p = 0; p < pending.size(); ++p) {
                const std::size_t i = pending[p];
                xcb_window_t found = XCB_WINDOW_NONE;
                for (std::size_t c = 0; c < stateCookies[p].size(); ++c) {
                    // Every reply is read, even after a match, so that no reply is left pending on
                    // the connection; the first candidate in order that carries WM_STATE wins.
                    TReply<xcb_get_property_reply_t> r(propertyReply(m_conn, stateCookies[p][c]));
                    if (found == XCB_WINDOW_NONE && r && r->type == m_wmState)
                        found = candidates[i][c];
                }
                if (found != XCB_WINDOW_NONE)
                    out[i] = found;
                else
                    still.push_back(i);
            }
            pending.swap(still);
            // After the third level no children are fetched, because they would never be tested.
            if (pending.empty() || depth == 2)
                break;
            // Next level: the children of every candidate, in one batch.
            std::vector<std::vector<xcb_query_tree_cookie_t>> treeCookies(pending.size());
            for (std::size_t p = 0; p < pending.size(); ++p)
                for (xcb_window_t w : candidates[pending[p]])
                    treeCookies[p].push_back(xcb_query_tree(m_conn, w));
            for (std::size_t p = 0; p < pending.size(); ++p) {
                std::vector<xcb_window_t> next;
                for (auto cookie : treeCookies[p]) {
                    TReply<xcb_query_tree_reply_t> t(xcb_query_tree_reply(m_conn, cookie, nullptr));
                    if (!t)
                        continue;
                    const xcb_window_t *kids = xcb_query_tree_children(t.p);
                    const int n = xcb_query_tree_children_length(t.p);
                    // Children are appended topmost first (query_tree lists them bottom first), so
                    // the topmost client of a frame is preferred.
                    next.insert(next.end(), std::reverse_iterator(kids + n),
                                std::reverse_iterator(kids));
                }
                candidates[pending[p]] = std::move(next);
            }
        }
        return out;
    }

    std::string typeName(xcb_atom_t type) const {
        const std::pair<xcb_atom_t, const char *> names[] = {
            {m_ewmh._NET_WM_WINDOW_TYPE_NORMAL, "normal"},
            {m_ewmh._NET_WM_WINDOW_TYPE_DIALOG, "dialog"},
            {m_ewmh._NET_WM_WINDOW_TYPE_DOCK, "dock"},
            {m_ewmh._NET_WM_WINDOW_TYPE_DESKTOP, "desktop"},
            {m_ewmh._NET_WM_WINDOW_TYPE_TOOLBAR, "toolbar"},
            {m_ewmh._NET_WM_WINDOW_TYPE_MENU, "menu"},
            {m_ewmh._NET_WM_WINDOW_TYPE_UTILITY, "utility"},
            {m_ewmh._NET_WM_WINDOW_TYPE_SPLASH, "splash"},
            {m_ewmh._NET_WM_WINDOW_TYPE_NOTIFICATION, "notification"},
        };
        // Only the first atom of _NET_WM_WINDOW_TYPE is read; any type outside this list is named
        // "other".
        for (const auto &[atom, name] : names)
            if (atom == type)
                return name;
        return "other";
    }

    // The properties of all windows: every request sent first, the replies read after, so the
    // table costs one round trip however many windows there are. Vanished windows are left out.
    std::vector<TDesktopWindow> readTable(const std::vector<xcb_window_t> &windows) {
        // Each window has kCount (6) property cookies at i * kCount + field; for example, window
        // 2's pid cookie sits at index 14.
        enum { kNetName, kName, kPid, kType, kState, kNetState, kCount };
        std::vector<xcb_get_property_cookie_t> cookies(windows.size() * kCount);
        std::vector<xcb_get_geometry_cookie_t> sizes(windows.size());
        std::vector<xcb_translate_coordinates_cookie_t> places(windows.size());
        for (std::size_t i = 0; i < windows.size(); ++i) {
            const xcb_window_t w = windows[i];
            xcb_get_property_cookie_t *c = &cookies[i * kCount];
            c[kNetName] = xcb_get_property(m_conn, 0, w, m_ewmh._NET_WM_NAME, m_ewmh.UTF8_STRING, 0,
                                           kTitleWords);
            c[kName] = xcb_get_property(m_conn, 0, w, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY,
                                        0, kTitleWords);
            c[kPid] = xcb_get_property(m_conn, 0, w, m_ewmh._NET_WM_PID, XCB_ATOM_CARDINAL, 0, 1);
            c[kType] =
                xcb_get_property(m_conn, 0, w, m_ewmh._NET_WM_WINDOW_TYPE, XCB_ATOM_ATOM, 0, 1);
            c[kState] = xcb_get_property(m_conn, 0, w, m_wmState, m_wmState, 0, 1);
            c[kNetState] =
                xcb_get_property(m_conn, 0, w, m_ewmh._NET_WM_STATE, XCB_ATOM_ATOM, 0, 32);
            sizes[i] = xcb_get_geometry(m_conn, w);
            places[i] = xcb_translate_coordinates(m_conn, w, m_root, 0, 0);
        }
        std::vector<TDesktopWindow> table;
        table.reserve(windows.size());
        for (std::size_t i = 0; i < windows.size(); ++i) {
            TReply<xcb_get_property_reply_t> netName(
                propertyReply(m_conn, cookies[i * kCount + kNetName]));
            TReply<xcb_get_property_reply_t> name(
                propertyReply(m_conn, cookies[i * kCount + kName]));
            TReply<xcb_get_property_reply_t> pid(propertyReply(m_conn, cookies[i * kCount + kPid]));
            TReply<xcb_get_property_reply_t> type(
                propertyReply(m_conn, cookies[i * kCount + kType]));
            TReply<xcb_get_property_reply_t> state(
                propertyReply(m_conn, cookies[i * kCount + kState]));
            TReply<xcb_get_property_reply_t> netState(
                propertyReply(m_conn, cookies[i * kCount + kNetState]));
            xcb_generic_error_t *sizeError = nullptr, *placeError = nullptr;
            TReply<xcb_get_geometry_reply_t> size(
                xcb_get_geometry_reply(m_conn, sizes[i], &sizeError));
            TReply<xcb_translate_coordinates_reply_t> place(
                xcb_translate_coordinates_reply(m_conn, places[i], &placeError));
            std::free(sizeError);
            std::free(placeError);
            // WM_NAME is asked for with any type, so an existing window always gets a reply
            // (possibly empty) and only a vanished one yields null.
            if (!name) // BadWindow: gone since the list was read
                continue;
            TDesktopWindow w;
            w.handle = windows[i];
            // Preference: _NET_WM_NAME in UTF-8; else WM_NAME, converted from Latin-1 when its
            // type is STRING, or copied byte for byte for any other 8-bit type; otherwise the
            // title stays empty.
            if (netName && netName->type == m_ewmh.UTF8_STRING && netName->format == 8) {
                w.title.assign(static_cast<const char *>(xcb_get_property_value(netName.p)),
                               xcb_get_property_value_length(netName.p));
            } else if (name->format == 8) {
                const auto *text = static_cast<const char *>(xcb_get_property_value(name.p));
                const int length = xcb_get_property_value_length(name.p);
                if (name->type == XCB_ATOM_STRING)
                    w.title = latin1ToUtf8(text, length);
                else
                    w.title.assign(text, length);
            }
            // A missing or malformed _NET_WM_PID leaves 0, which askServerForPids then tries to
            // fill in.
            w.pid = static_cast<long>(firstValue(pid.p, XCB_ATOM_CARDINAL));
            if (const xcb_atom_t t = firstValue(type.p, XCB_ATOM_ATOM))
                w.type = typeName(t);
            // Minimized means WM_STATE says iconic, not whether the window is mapped.
            w.minimized =
                state && state->format == 32 && firstValue(state.p, m_wmState) == kIconicState;
            if (netState && netState->type == XCB_ATOM_ATOM && netState->format == 32) {
                const auto *atoms =
                    static_cast<const xcb_atom_t *>(xcb_get_property_value(netState.p));
                const int n = xcb_get_property_value_length(netState.p) / 4;
                // Up to 32 state atoms are read; fullScreen is set if any of them is
                // _NET_WM_STATE_FULLSCREEN.
                for (int k = 0; k < n; ++k)
                    w.fullScreen = w.fullScreen || atoms[k] == m_ewmh._NET_WM_STATE_FULLSCREEN;
            }
            // The position is the window's origin translated to root coordinates, and the size
            // comes from its geometry; if either reply fails, all four stay 0.
            if (size && place) {
                w.x = place->dst_x;
                w.y = place->dst_y;
                w.width = size->width;
                w.height = size->height;
            }
            table.push_back(std::move(w));
        }
        askServerForPids(table);
        return table;
    }

    // Old clients (xmessage, xeyes) set no _NET_WM_PID: the X server itself knows the process of
    // a local client through the X-Resource extension. One request per window, all in flight at
    // once; a remote client or an older server leaves the pid 0.
    void askServerForPids(std::vector<TDesktopWindow> &table) {
        std::vector<std::pair<std::size_t, xcb_res_query_client_ids_cookie_t>> asked;
        for (std::size_t i = 0; i < table.size(); ++i) {
            // serverKnowsPids is asked per window but caches its answer, so at most one version
            // query is ever made.
            if (table[i].pid != 0 || !serverKnowsPids())
                continue;
            const xcb_res_client_id_spec_t spec{table[i].handle,
                                                XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
            asked.emplace_back(i, xcb_res_query_client_ids(m_conn, 1, &spec));
        }
        for (const auto &[i, cookie] : asked) {
            xcb_generic_error_t *error = nullptr;
            TReply<xcb_res_query_client_ids_reply_t> r(
                xcb_res_query_client_ids_reply(m_conn, cookie, &error));
            std::free(error);
            if (!r)
                continue;
            for (auto it = xcb_res_query_client_ids_ids_iterator(r.p); it.rem;
                 xcb_res_client_id_value_next(&it)) {
                // Only a value that has the local-pid mask and is exactly one 32-bit word is taken
                // as the pid; anything else leaves 0.
                if ((it.data->spec.mask & XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID) &&
                    xcb_res_client_id_value_value_length(it.data) == 1) {
                    table[i].pid = static_cast<long>(*xcb_res_client_id_value_value(it.data));
                    break;
                }
            }
        }
    }

    // Client pids came with X-Resource 1.2; asked once per connection.
    bool serverKnowsPids() {
        // The first call decides for the life of the connection; a missing extension leaves
        // m_resourcePids false.
        if (!m_resourceAsked) {
            m_resourceAsked = true;
            const xcb_query_extension_reply_t *ext = xcb_get_extension_data(m_conn, &xcb_res_id);
            if (ext && ext->present) {
                TReply<xcb_res_query_version_reply_t> v(xcb_res_query_version_reply(
                    m_conn, xcb_res_query_version(m_conn, 1, 2), nullptr));
                // For example, server version 1.2 or 2.0 gives true, while 1.1 gives false.
                m_resourcePids =
                    v && (v->server_major > 1 || (v->server_major == 1 && v->server_minor >= 2));
            }
        }
        return m_resourcePids;
    }

    xcb_connection_t *m_conn;
    int m_screenNumber;
    xcb_ewmh_connection_t m_ewmh{};
    bool m_ewmhReady = false;
    xcb_window_t m_root = XCB_WINDOW_NONE;
    xcb_atom_t m_wmState = XCB_ATOM_NONE;
    xcb_atom_t m_wmChangeState = XCB_ATOM_NONE;
    xcb_atom_t m_wmDeleteWindow = XCB_ATOM_NONE;
    bool m_hasScreenSaver = false;
    bool m_resourceAsked = false;
    bool m_resourcePids = false;
};

} // namespace

std::unique_ptr<TDesktopWindows> openDesktopWindows(const char *displayArg) {
    // A null argument falls back to DISPLAY, and an unset or empty name gives the no-display
    // object without trying to connect.
    const char *display = displayArg ? displayArg : std::getenv("DISPLAY");
    if (!display || !*display)
        return std::make_unique<TNoDesktop>();
    int screen = 0;
    xcb_connection_t *conn = xcb_connect(display, &screen);
    // xcb_connect may return a connection object in an error state; it is closed before falling
    // back.
    if (!conn || xcb_connection_has_error(conn)) {
        if (conn)
            xcb_disconnect(conn);
        return std::make_unique<TNoDesktop>();
    }
    auto desktop = std::make_unique<TX11Desktop>(conn, screen);
    // Discarding the unusable desktop runs its destructor, which closes the connection.
    if (!desktop->hasDisplay())
        return std::make_unique<TNoDesktop>();
    return desktop;
}

TDesktopWindows &sessionDesktop() {
    // A function-local static is opened once, on first call, with thread-safe initialization, and
    // kept until the program exits.
    static const std::unique_ptr<TDesktopWindows> desktop = openDesktopWindows();
    return *desktop;
}

} // namespace norva::platform
