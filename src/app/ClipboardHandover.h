#pragma once

// Under X11 the clipboard's text lives in the program that copied it. When
// the program ends owning it and no clipboard manager takes it over, a
// keeper process goes on offering it; elsewhere the window system keeps it
// or lets it go.
namespace ClipboardHandover {

void keepCopiedText();

} // namespace ClipboardHandover
