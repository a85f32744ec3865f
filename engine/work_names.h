// The names of a program's work files: a prefix of its own, the process and a serial as
// eight lower-case hexadecimal digits each, then ".tmp" ("unlha32-0000abcd-00000001.tmp").
// No other program's file is taken for one, and a later run can tell the process that
// made it.
#pragma once
#include "engine/file_system.h"
#include <cstdint>

TrueText WorkName(const char16_t* prefix, uint32_t process, uint32_t serial);

// True when name (units code units) is a work name of prefix; *process then holds the
// process it names.
bool IsWorkName(const char16_t* prefix, const char16_t* name, size_t units, uint32_t* process);
