/*
 * Keeps a text on the X clipboard from a process of its own. Control runs from reading standard
 * input, through connecting and making a window, to claiming the selection and then serving
 * requests, with one window and one server time shared by the claim and everything after it. The
 * time must be fetched before the claim, and the answer must go out before the event loop, which
 * returns only when the clipboard is lost or the connection breaks.
 */
#include "clipboard/ClipboardKeeper.h"

#include "clipboard/SelectionTransfer.h"
#include "clipboard/X11Selection.h"

#include <QByteArray>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <unistd.h>

namespace {

using Event = std::unique_ptr<xcb_generic_event_t, decltype(&std::free)>;

// Its length on a line of its own, then the text: what came is the text only
// when all of it came.
std::optional<QByteArray> readText(int fd)
{
    // Reads to the end of the stream, so this returns only once the writer has closed its end. An
    // interrupted read is repeated; any other error ends the loop and leaves the verdict to the
    // length check.
    QByteArray data;
    char buffer[65536];
    for (;;) {
        const ssize_t got = read(fd, buffer, sizeof buffer);
        if (got > 0)
            data.append(buffer, got);
        else if (got == 0 || errno != EINTR)
            break;
    }
    const qsizetype lineEnd = data.indexOf('\n');
    bool valid = false;
    const qsizetype length = data.left(lineEnd).toLongLong(&valid);
    // For "5\nhello" the line ends at index 1 and 7 - 1 - 1 = 5 bytes follow, which matches;
    // "5\nhel" leaves 3 and is refused. Empty text passes, as "0\n" leaves 0.
    if (lineEnd < 0 || !valid || data.size() - lineEnd - 1 != length)
        return std::nullopt;
    data.remove(0, lineEnd + 1);
    return data;
}

// The answer to the program, which waits for it; then the keeper lets go of
// the program's terminal and pipes.
int report(const char *answer, int status)
{
    const size_t length = std::strlen(answer);
    [[maybe_unused]] const ssize_t written = write(STDOUT_FILENO, answer, length);
    // KeeperStart reads the answer up to end of file, so it goes on only when standard output no
    // longer holds the pipe, though this process lives on.
    const int nothing = open("/dev/null", O_RDWR);
    if (nothing >= 0) {
        dup2(nothing, STDOUT_FILENO);
        dup2(nothing, STDERR_FILENO);
        close(nothing);
    }
    return status;
}

// The server's time now, which the ICCCM asks for in place of CurrentTime:
// the time of a change to a property of our own.
xcb_timestamp_t serverTime(xcb_connection_t *connection, xcb_window_t window)
{
    static const char name[] = "zendrilo clipboard";
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                        sizeof name - 1, name);
    // Waiting for events does not send buffered requests. The event comes only because run created
    // the window with the property change mask; other events met before it are dropped.
    xcb_flush(connection);
    while (Event event{xcb_wait_for_event(connection), &std::free}) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<xcb_property_notify_event_t *>(event.get())->time;
    }
    return XCB_CURRENT_TIME;
}

// Takes the selection only from the window that owned it when the program
// ended; the grab keeps another client from taking it in between.
bool takeFrom(xcb_connection_t *connection, xcb_atom_t clipboard, xcb_window_t previous, xcb_window_t window,
              xcb_timestamp_t time)
{
    xcb_grab_server(connection);
    const bool unchanged = X11Selection::owner(connection, clipboard) == previous;
    if (unchanged)
        xcb_set_selection_owner(connection, window, clipboard, time);
    xcb_ungrab_server(connection);
    // The server ignores a claim with an outdated time without reporting an error, so only a
    // second query shows whether the window really became the owner.
    return unchanged && X11Selection::owner(connection, clipboard) == window;
}

int serve(xcb_connection_t *connection, xcb_atom_t clipboard, xcb_window_t window, SelectionTransfer &transfer)
{
    // The wait returns null once the connection has broken, which ends the loop. The mask 0x7f
    // removes the bit that marks events sent by other clients.
    while (Event event{xcb_wait_for_event(connection), &std::free}) {
        switch (event->response_type & 0x7f) {
        case 0: {
            // Errors of unchecked requests arrive here as type 0. A bad window is a requestor that
            // closed before it had its data, and its id is the resource in the error.
            const auto *error = reinterpret_cast<xcb_generic_error_t *>(event.get());
            if (error->error_code == XCB_WINDOW)
                transfer.dropTransfersTo(error->resource_id);
            break;
        }
        case XCB_SELECTION_REQUEST:
            transfer.answer(*reinterpret_cast<xcb_selection_request_event_t *>(event.get()));
            break;
        case XCB_PROPERTY_NOTIFY:
            transfer.continueTransfer(*reinterpret_cast<xcb_property_notify_event_t *>(event.get()));
            break;
        case XCB_SELECTION_CLEAR: {
            const auto *clear = reinterpret_cast<xcb_selection_clear_event_t *>(event.get());
            if (clear->selection == clipboard && clear->owner == window)
                return EXIT_SUCCESS;
            break;
        }
        default:
            break;
        }
    }
    // The server went away.
    return EXIT_SUCCESS;
}

} // namespace

namespace ClipboardKeeper {

int run(const char *owner)
{
    std::optional<QByteArray> text = readText(STDIN_FILENO);
    const int nothing = open("/dev/null", O_RDONLY);
    if (nothing >= 0) {
        dup2(nothing, STDIN_FILENO);
        close(nothing);
    }
    if (!text)
        return report("the text came incomplete\n", EXIT_FAILURE);
    char *end = nullptr;
    const unsigned long previous = std::strtoul(owner, &end, 10);
    // No digits at all leave end at the start, and trailing characters leave it before the
    // terminator; both are refused.
    if (end == owner || *end != '\0')
        return report("the clipboard's owner is no window\n", EXIT_FAILURE);

    xcb_connection_t *connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        // A failed connection is still an object that has to be released.
        xcb_disconnect(connection);
        return report("cannot open the display\n", EXIT_FAILURE);
    }
    const xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    // Without this mask serverTime would wait for an event that never comes.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, 0, window, screen->root, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                      XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &events);
    const xcb_atom_t clipboard = X11Selection::atom(connection, "CLIPBOARD");
    const xcb_timestamp_t time = serverTime(connection, window);
    int status = EXIT_SUCCESS;
    if (takeFrom(connection, clipboard, static_cast<xcb_window_t>(previous), window, time)) {
        // Said before serving, since serve may run for as long as the session. Requests that
        // arrive meanwhile wait in the connection's queue.
        report(answerKept, EXIT_SUCCESS);
        SelectionTransfer transfer(connection, time, std::move(*text));
        status = serve(connection, clipboard, window, transfer);
    } else {
        report(answerTaken, EXIT_SUCCESS);
    }
    xcb_disconnect(connection);
    return status;
}

} // namespace ClipboardKeeper
