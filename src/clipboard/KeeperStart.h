#pragma once

#include "system/Result.h"

#include <QByteArray>

#include <xcb/xcb.h>

// Starts the program once more as the clipboard's keeper, in a session of
// its own, hands it the text through a pipe and waits until it holds the
// clipboard, so that the text is on offer all along.
namespace KeeperStart {

Failure start(xcb_window_t owner, const QByteArray &utf8);

} // namespace KeeperStart
