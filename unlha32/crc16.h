// The CRC-16 of LHA archives (polynomial 0x8005, bits reflected, start 0).
#pragma once
#include <cstddef>
#include <cstdint>

uint16_t UpdateCrc16(uint16_t crc, const void* data, size_t size);
