#pragma once

#include <xcb/xcb.h>

#include <cstdint>

// The few questions about selections that both the program and its keeper
// ask the X server.
namespace X11Selection {

xcb_atom_t atom(xcb_connection_t *connection, const char *name);
xcb_window_t owner(xcb_connection_t *connection, xcb_atom_t selection);
// A clipboard manager takes the text over itself when the program ends.
bool clipboardManagerPresent(xcb_connection_t *connection);

} // namespace X11Selection
