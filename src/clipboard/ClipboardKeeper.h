#pragma once

// The program's second mode: a process without windows that holds the
// clipboard's text once the program has ended. It reads the text, after its
// length on a line, from its standard input, takes the clipboard from the
// window that still owns it, says on its standard output whether it holds
// it, and answers requests until another program takes the clipboard or the
// X server goes away.
namespace ClipboardKeeper {

// The first argument that starts the mode; the owner's window follows.
inline constexpr char option[] = "--keep-clipboard";
// What the keeper answers when it holds the text, and when another program
// took the clipboard first; anything else says why it could not.
inline constexpr char answerKept[] = "ok\n";
inline constexpr char answerTaken[] = "taken\n";

int run(const char *owner);

} // namespace ClipboardKeeper
