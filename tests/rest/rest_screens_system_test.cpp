/*
 * Runs against a live X server with two X screens. The manager writes Matrix configurations for
 * monitors 1 and 2 with a one-second activation time, and TScreenRest reads that folder. The test
 * drives it with tick, checking through its own XCB connection that a full-screen window titled
 * "Matrix Theme" appears on each screen and then goes away.
 */
#include "rest/config_form.h"
#include "rest/ui/matrix_window.h"
#include "rest/ui/screen_rest.h"
#include "support/test_env.h"
#include "support/wait.h"

#include <QGuiApplication>
#include <QScreen>

#include <xcb/xcb.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

// Viewable windows titled title that cover the whole root of X screen screen.
int coveringWindows(int screen, const std::string &title) {
    // A separate connection to the display named by DISPLAY, so the check sees the server's state
    // and not Qt's; it is closed before returning.
    xcb_connection_t *conn = xcb_connect(nullptr, nullptr);
    xcb_screen_iterator_t it = xcb_setup_roots_iterator(xcb_get_setup(conn));
    // Walks to the requested root; an index past the last screen leaves rem at 0 and the count at
    // 0.
    for (int i = 0; i < screen && it.rem; ++i)
        xcb_screen_next(&it);
    int found = 0;
    if (it.rem) {
        const xcb_screen_t *root = it.data;
        xcb_query_tree_reply_t *tree =
            xcb_query_tree_reply(conn, xcb_query_tree(conn, root->root), nullptr);
        const int n = tree ? xcb_query_tree_children_length(tree) : 0;
        const xcb_window_t *children = tree ? xcb_query_tree_children(tree) : nullptr;
        // Only direct children of the root are examined, each with three round trips. WM_NAME is
        // read up to 256 four-byte units and must equal the title exactly.
        for (int i = 0; i < n; ++i) {
            auto *attributes = xcb_get_window_attributes_reply(
                conn, xcb_get_window_attributes(conn, children[i]), nullptr);
            auto *geometry =
                xcb_get_geometry_reply(conn, xcb_get_geometry(conn, children[i]), nullptr);
            auto *name =
                xcb_get_property_reply(conn,
                                       xcb_get_property(conn, 0, children[i], XCB_ATOM_WM_NAME,
                                                        XCB_GET_PROPERTY_TYPE_ANY, 0, 256),
                                       nullptr);
            const std::string text =
                name ? std::string(static_cast<const char *>(xcb_get_property_value(name)),
                                   xcb_get_property_value_length(name))
                     : std::string();
            if (attributes && geometry && attributes->map_state == XCB_MAP_STATE_VIEWABLE &&
                geometry->width == root->width_in_pixels &&
                geometry->height == root->height_in_pixels && text == title)
                ++found;
            // XCB replies are malloc'd and owned by the caller; free also accepts the null left by
            // a failed request.
            std::free(attributes);
            std::free(geometry);
            std::free(name);
        }
        std::free(tree);
    }
    xcb_disconnect(conn);
    return found;
}

TEST(RestScreensSystem, OneFullScreenRestOnEachXScreen) {
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    const QString dir = norva::test::newTestDir("rest-system");
    {
        TConfigFormMan man(dir);
        man.setAtivo(true);
        TConfigInfo info;
        info.tempoAtivacao = "00:00:01";
        man.configAdd(1, "Matrix", info, true);
        man.configAdd(2, "Matrix", info, true);
        ASSERT_TRUE(man.iniWrite());
    }
    TScreenRest rest(dir);
    // tick(2, ...) must bring up one covering window on each screen and tick(0, ...) must remove
    // both; each call is expected to return two entries.
    ASSERT_EQ(rest.tick(2, {false, false}, false).size(), 2u);
    EXPECT_TRUE(norva::test::waitFor([] {
        return coveringWindows(0, "Matrix Theme") == 1 && coveringWindows(1, "Matrix Theme") == 1;
    }));
    EXPECT_EQ(rest.tick(0, {false, false}, false).size(), 2u);
    EXPECT_TRUE(norva::test::waitFor([] {
        return coveringWindows(0, "Matrix Theme") + coveringWindows(1, "Matrix Theme") == 0;
    }));
}

} // namespace
