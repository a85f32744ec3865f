// Code lengths and canonical codes for the static Huffman tables of -lh5- blocks.
#pragma once
#include <cstdint>

enum { MaxCodeLength = 16 };

// Lengths (at most 16 bits) for n symbols with the given frequencies; unused symbols
// get 0. Returns the number of symbols used; with fewer than two, every length is 0
// and *only is the one used symbol (or 0).
int MakeCodeLengths(const uint32_t* freq, int n, uint8_t* length, int* only);

// Canonical codes: shorter lengths first, equal lengths in symbol order.
void MakeCodes(const uint8_t* length, int n, uint16_t* code);
