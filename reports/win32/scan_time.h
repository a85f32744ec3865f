// The time a scan is named by in its CSV's first line: local time to the second.
#pragma once
#include <string>

// "yyyy-mm-dd hh:mm:ss", now.
std::string ScanTimeNow();
