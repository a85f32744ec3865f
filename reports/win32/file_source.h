// A file the caller opened for reading, as a source of bytes: how kestrel-report and the
// window hand an earlier scan's CSV to its reader.
#pragma once
#include "reports/csv_stream.h"
#include <windows.h>

// Reads from *file, which stays the caller's to close.
ByteSource FileByteSource(HANDLE* file);
