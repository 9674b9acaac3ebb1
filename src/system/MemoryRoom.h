#pragma once

#include "system/Result.h"

#include <QtGlobal>

// The memory this process can still get: what its address-space limit
// leaves and what the system has available, whichever is less.
namespace MemoryRoom {

// Fails with the system's out-of-memory message when `bytes` more would not
// fit, so that a task too big is refused before it starts rather than cut
// short halfway.
[[nodiscard]] Failure checkRoomFor(qint64 bytes);

} // namespace MemoryRoom
