// What the clipboard's test asks of the X server that the usual tools do
// not do:
//   clipboard_tool close WINDOW   asks a window to close, as a window manager does
//   clipboard_tool manager        owns CLIPBOARD_MANAGER, says "ready" and answers
//                                 SAVE_TARGETS, as a clipboard manager does, until
//                                 the server goes away
#include "clipboard/X11Selection.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Success means that the server accepted the message for the window, not that the window has
// closed.
int closeWindow(xcb_connection_t *connection, xcb_window_t window)
{
    // Zeroed first, since the whole 32-byte event is sent, with the unused data fields too.
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = X11Selection::atom(connection, "WM_PROTOCOLS");
    message.data.data32[0] = X11Selection::atom(connection, "WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the server delivers to the client that created the window, whatever
    // events that client selected.
    const xcb_void_cookie_t sent = xcb_send_event_checked(connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                                                          reinterpret_cast<const char *>(&message));
    // Waits for the server's verdict, which also pushes the request out before main() disconnects.
    // An unknown window number shows up here, and the error is the caller's to free.
    if (xcb_generic_error_t *error = xcb_request_check(connection, sent)) {
        std::fprintf(stderr, "clipboard_tool: the window did not take the message (error %d)\n", error->error_code);
        std::free(error);
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

int manage(xcb_connection_t *connection)
{
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // The window is never shown and serves only to own the selection. An input-only window must
    // have depth and border width 0.
    xcb_create_window(connection, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, 0, nullptr);
    const xcb_atom_t manager = X11Selection::atom(connection, "CLIPBOARD_MANAGER");
    xcb_set_selection_owner(connection, window, manager, XCB_CURRENT_TIME);
    // Taking a selection brings no reply of its own, so asking for the owner is how a refusal is
    // noticed.
    if (X11Selection::owner(connection, manager) != window)
        return EXIT_FAILURE;
    std::puts("ready");
    // Output to a pipe is buffered, and the loop below blocks; without the flush a waiting test
    // would not see the line.
    std::fflush(stdout);
    // A null event means that the connection is gone. That is the normal end here, hence the
    // success below. Each event is freed with free(), as xcb allocates it.
    while (
        std::unique_ptr<xcb_generic_event_t, decltype(&std::free)> event{xcb_wait_for_event(connection), &std::free}) {
        // The top bit only marks events sent by another client, so it is masked out.
        if ((event->response_type & 0x7f) != XCB_SELECTION_REQUEST)
            continue;
        const auto *request = reinterpret_cast<xcb_selection_request_event_t *>(event.get());
        // Every request gets the same answer, whatever its target: the fields are echoed, and
        // handing back the property says that the request was met. No data is stored in it.
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request->time;
        notify.requestor = request->requestor;
        notify.selection = request->selection;
        notify.target = request->target;
        notify.property = request->property;
        xcb_send_event(connection, 0, request->requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char *>(&notify));
        // Waiting for the next event does not send what is buffered, so the requestor would be
        // left waiting without this.
        xcb_flush(connection);
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char *argv[])
{
    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    // xcb_connect() returns an object even on failure, so a null check would not do.
    if (xcb_connection_has_error(connection)) {
        std::fprintf(stderr, "clipboard_tool: cannot open the display\n");
        return EXIT_FAILURE;
    }
    // Stays a failure for wrong arguments. WINDOW is read with base 0, so both 0x20 and 32 are
    // taken.
    int status = EXIT_FAILURE;
    if (argc == 3 && std::strcmp(argv[1], "close") == 0)
        status = closeWindow(connection, static_cast<xcb_window_t>(std::strtoul(argv[2], nullptr, 0)));
    else if (argc == 2 && std::strcmp(argv[1], "manager") == 0)
        status = manage(connection);
    else
        std::fprintf(stderr, "usage: clipboard_tool close WINDOW | manager\n");
    xcb_disconnect(connection);
    return status;
}
