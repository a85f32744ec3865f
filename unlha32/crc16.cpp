/*
 * Computes the CRC a byte at a time through a 256-entry table filled during static initialisation;
 * passing a result back in as crc continues the sum over the next piece of data.
 */
#include "unlha32/crc16.h"

namespace {

struct Crc16Table {
    uint16_t entry[256];
};

Crc16Table MakeTable() {
    Crc16Table t{};
    for (unsigned i = 0; i < 256; i++) {
        unsigned r = i;
        for (int k = 0; k < 8; k++) r = (r & 1) ? (r >> 1) ^ 0xA001u : r >> 1;
        t.entry[i] = static_cast<uint16_t>(r);
    }
    return t;
}

const Crc16Table table = MakeTable();

}  // namespace

uint16_t UpdateCrc16(uint16_t crc, const void* data, size_t size) {
    const uint8_t* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; i++) crc = table.entry[(crc ^ p[i]) & 0xFF] ^ (crc >> 8);
    return crc;
}
