// The state a scan of real directories starts from on the Win32 platform.
#pragma once
#include "engine/host.h"

// host becomes Win32BaseHost() and the platform of the scan; no abort or quit pending,
// the settings cleared but for NTFScmp (inverted: left off), 4096-byte clusters and new
// empty tables. Returns what CreateTables returned.
int ReadyRealScan(HostOps* host);
