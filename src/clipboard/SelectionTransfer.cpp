/*
 * Turns selection requests into properties on the requestor's window, each followed by a notice
 * that tells whether it worked. Short text is written at once; long text leaves an entry in the
 * pending list, which property deletions then drive forward piece by piece until an empty piece
 * removes it. All calls come from one event loop and share that list, so an entry added while
 * answering is in place before the next deletion is handled.
 */
#include "clipboard/SelectionTransfer.h"

#include "clipboard/X11Selection.h"

#include <QString>

#include <algorithm>
#include <array>

// Each atom costs a round trip to the server, so the names are looked up once here and requests
// are then compared by number.
SelectionTransfer::SelectionTransfer(xcb_connection_t *connection, xcb_timestamp_t ownedSince, QByteArray utf8)
    : m_connection(connection)
    , m_ownedSince(ownedSince)
    , m_utf8(std::move(utf8))
    , m_targets(X11Selection::atom(connection, "TARGETS"))
    , m_timestamp(X11Selection::atom(connection, "TIMESTAMP"))
    , m_utf8String(X11Selection::atom(connection, "UTF8_STRING"))
    , m_text(X11Selection::atom(connection, "TEXT"))
    , m_plainUtf8(X11Selection::atom(connection, "text/plain;charset=utf-8"))
    , m_incr(X11Selection::atom(connection, "INCR"))
{
}

void SelectionTransfer::answer(const xcb_selection_request_event_t &request)
{
    // Clients older than the ICCCM name no property: the target stands for it.
    const xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    // Stays false for a request that is too old or a target not offered, and the notice then
    // carries no property, which is how a refusal is told.
    bool answered = false;
    // A request from before we took the selection is for its owner then.
    if (request.time == XCB_CURRENT_TIME || request.time >= m_ownedSince) {
        if (request.target == m_targets) {
            const std::array<xcb_atom_t, 6> targets{m_targets,   m_timestamp, m_utf8String,
                                                    m_plainUtf8, m_text,      XCB_ATOM_STRING};
            // The count is in units of the format, here six 32-bit atoms, not in bytes.
            writeProperty(request.requestor, property, XCB_ATOM_ATOM, 32, targets.data(), targets.size());
            answered = true;
        } else if (request.target == m_timestamp) {
            writeProperty(request.requestor, property, XCB_ATOM_INTEGER, 32, &m_ownedSince, 1);
            answered = true;
        } else {
            answered = writeText(request, property);
        }
    }
    // Sent after the property is written, because the requestor reads the property as soon as this
    // arrives. Time, selection and target are copied back so that it can match the notice to its
    // request.
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = answered ? property : xcb_atom_t(XCB_ATOM_NONE);
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char *>(&notify));
    // Also sends what writeText left in the buffer; the event loop would otherwise wait with the
    // answer unsent.
    xcb_flush(m_connection);
}

bool SelectionTransfer::writeText(const xcb_selection_request_event_t &request, xcb_atom_t property)
{
    QByteArray data;
    xcb_atom_t type = request.target;
    if (request.target == m_utf8String || request.target == m_plainUtf8) {
        data = m_utf8;
    } else if (request.target == m_text) {
        // TEXT lets the owner choose the encoding.
        data = m_utf8;
        type = m_utf8String;
    } else if (request.target == XCB_ATOM_STRING) {
        // The size is tested after this conversion, which can shrink the text: "é" takes two bytes
        // in UTF-8 and one in Latin-1.
        data = QString::fromUtf8(m_utf8).toLatin1();
    } else {
        return false;
    }
    // Exactly 131072 bytes still go in one property; one byte more starts a transfer in pieces.
    if (data.size() <= chunkBytes) {
        writeProperty(request.requestor, property, type, 8, data.constData(), data.size());
        return true;
    }
    // The requestor's deletions of the property ask for each next piece.
    const uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // Must come before the INCR property is written, or its deletion could pass without an event
    // and the transfer would never start.
    xcb_change_window_attributes(m_connection, request.requestor, XCB_CW_EVENT_MASK, &events);
    // The INCR value is a lower bound for the size, so capping it at 32 bits still tells the
    // truth.
    const auto size = static_cast<uint32_t>(std::min<qsizetype>(data.size(), UINT32_MAX));
    writeProperty(request.requestor, property, m_incr, 32, &size, 1);
    m_pending.append({request.requestor, property, type, std::move(data), 0});
    return true;
}

void SelectionTransfer::continueTransfer(const xcb_property_notify_event_t &notify)
{
    // The mask also reports our own writes to the property as new values; reacting to those would
    // send pieces before the requestor has read the last.
    if (notify.state != XCB_PROPERTY_DELETE)
        return;
    const auto pending = std::find_if(m_pending.begin(), m_pending.end(), [&](const Pending &transfer) {
        return transfer.requestor == notify.window && transfer.property == notify.atom;
    });
    // Deletions of unrelated properties end here, as does the one that follows the final empty
    // piece.
    if (pending == m_pending.end())
        return;
    // The piece after the last is empty and ends the transfer.
    const qsizetype piece = std::min(chunkBytes, pending->data.size() - pending->sent);
    writeProperty(pending->requestor, pending->property, pending->type, 8, pending->data.constData() + pending->sent,
                  piece);
    pending->sent += piece;
    // Erased only now, since the write above still uses the entry's data and names.
    if (piece == 0)
        m_pending.erase(pending);
    xcb_flush(m_connection);
}

void SelectionTransfer::dropTransfersTo(xcb_window_t requestor)
{
    // One window may have several transfers under different properties, and all go; a window with
    // none changes nothing.
    m_pending.removeIf([requestor](const Pending &transfer) { return transfer.requestor == requestor; });
}

void SelectionTransfer::writeProperty(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, uint8_t format,
                                      const void *data, qsizetype units)
{
    // Converts units to bytes: six atoms of 32 bits make 24.
    Q_ASSERT(units * format / 8 <= chunkBytes);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, requestor, property, type, format,
                        static_cast<uint32_t>(units), data);
}
