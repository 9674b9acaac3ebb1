/*
 * Wraps X requests whose replies are awaited at once, so each call blocks for a round trip and
 * frees its reply.
 */
#include "clipboard/X11Selection.h"

#include <cstdlib>
#include <cstring>

namespace X11Selection {

xcb_atom_t atom(xcb_connection_t *connection, const char *name)
{
    // The 0 makes the server create a name it does not know yet; a failed request gives
    // XCB_ATOM_NONE.
    const xcb_intern_atom_cookie_t cookie =
        xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name);
    xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(connection, cookie, nullptr);
    const xcb_atom_t interned = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    std::free(reply);
    return interned;
}

xcb_window_t owner(xcb_connection_t *connection, xcb_atom_t selection)
{
    xcb_get_selection_owner_reply_t *reply =
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    // No owner and a failed request look the same to the caller.
    const xcb_window_t window = reply ? reply->owner : xcb_window_t(XCB_WINDOW_NONE);
    std::free(reply);
    return window;
}

bool clipboardManagerPresent(xcb_connection_t *connection)
{
    return owner(connection, atom(connection, "CLIPBOARD_MANAGER")) != XCB_WINDOW_NONE;
}

} // namespace X11Selection
