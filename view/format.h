// Number, size and ratio texts, and the text of the drive line of the status bar.
// The conversions write into a buffer of the caller (at least 80 characters)
// and allocate nothing: they run for every row that is drawn.
#pragma once
#include "settings/settings.h"   // SizeUnit: UnitByte 102, UnitKiloByte 103, UnitMegaByte 104
#include <cstddef>
#include <cstdint>

enum { FormatBufferSize = 80 };

// Decimal digits of value; with grouped, a comma before every group of three digits.
void FormatDecimal(uint64_t value, bool grouped, char* out);

// The integer part of x (x >= 0), plus 1 when its first decimal digit is 5 or more.
uint64_t RoundHalfUp(double x);

// One Size or Gap cell in the unit (a SizeUnit value): "1,234", "2K", "10M".
void FormatSizeCell(uint64_t bytes, int unit, char* out);

// A change in bytes as the 増減 column and the growth listing show it: the size in the
// unit with its sign ("+1,234", "-56", "0"), or "new" for a directory an earlier scan lacked.
void FormatChangeCell(int64_t change, bool isNew, int unit, char* out);

// value / base * 100 as a float, 0 when the base is 0; printed with "%3.2f%%".
float RatioPercent(uint64_t value, uint64_t base);

// A byte count with a unit chosen by size: "512B", "2KB", "312MB", "2GB", "1TB".
void FormatScaledSize(uint64_t bytes, char* out);

// The drive line of the status bar: the drive's letter, the cluster size recorded for the
// scan, the free space and the capacity, and the free share. line holds size bytes.
void FormatDriveLine(char drive, uint64_t cluster, uint64_t capacity, uint64_t freeBytes, char* line, size_t size);
