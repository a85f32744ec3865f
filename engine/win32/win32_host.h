// The host table filled with the real Win32 calls for everything that needs no
// window: directory listing, sizes, texts, drives, the clock and the message
// queue. The window steps are harmless defaults; the shell copies the table and
// puts its own windows in.
#pragma once
#include "engine/host.h"
#include <string>

// Also puts the Win32 file system in force as Fs when no other is.
HostOps Win32BaseHost();

// The system's own text of an error number, in the user's language and code page, without
// its closing line break; "" when the system has none.
std::string SystemErrorText(uint32_t code);
