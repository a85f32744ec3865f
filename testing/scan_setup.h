// The state a scan over the fake platform starts from, and the cleaning up after it.
#pragma once

// Drive C: with 4096-byte clusters and 4000 of them, no abort or quit pending, a fresh
// drain clock, the inverted option flags left off, and new empty tables. Call after
// InstallFakeHost and after the test's own settings; returns what CreateTables returned.
int ReadyFakeScan();

// Frees the tables and clears the abort and quit flags.
void EndFakeScan();
