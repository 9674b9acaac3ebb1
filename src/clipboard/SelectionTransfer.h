#pragma once

#include <QByteArray>
#include <QList>

#include <xcb/xcb.h>

// Answers the requests for the kept text: its targets, its time and the
// text as UTF-8 or Latin-1. Text longer than chunkBytes goes in pieces, each
// as the requestor deletes the one before (the ICCCM's INCR), so that no
// request exceeds what any X server takes.
class SelectionTransfer
{
public:
    static constexpr qsizetype chunkBytes = 128 * 1024;

    SelectionTransfer(xcb_connection_t *connection, xcb_timestamp_t ownedSince, QByteArray utf8);

    void answer(const xcb_selection_request_event_t &request);
    void continueTransfer(const xcb_property_notify_event_t &notify);
    // A requestor whose window went away takes nothing more.
    void dropTransfersTo(xcb_window_t requestor);

private:
    struct Pending
    {
        xcb_window_t requestor;
        xcb_atom_t property;
        xcb_atom_t type;
        QByteArray data;
        qsizetype sent;
    };

    bool writeText(const xcb_selection_request_event_t &request, xcb_atom_t property);
    void writeProperty(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, uint8_t format, const void *data,
                       qsizetype units);

    xcb_connection_t *m_connection;
    xcb_timestamp_t m_ownedSince;
    QByteArray m_utf8;
    xcb_atom_t m_targets;
    xcb_atom_t m_timestamp;
    xcb_atom_t m_utf8String;
    xcb_atom_t m_text;
    xcb_atom_t m_plainUtf8;
    xcb_atom_t m_incr;
    QList<Pending> m_pending;
};
