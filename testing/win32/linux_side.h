// The Linux side of a test under Wine: its file names and its programs.
#pragma once
#include <windows.h>
#include <functional>
#include <string>

// The Linux name of a Windows path, in UTF-16 for a command line; empty outside Wine.
std::wstring UnixName(const std::string& path);

// The Windows name of a Linux path; "" outside Wine.
std::string DosName(const std::string& unixPath);

// Starts the Linux program tool (a Linux path) with arguments, then waits at most
// timeout milliseconds until done() holds: Wine lets the program run on its own and
// gives nothing to wait on. False when it could not be started or done() never held.
bool RunHostTool(const char* tool, const std::wstring& arguments, const std::function<bool()>& done,
                 DWORD timeout = 30000);

// Removes dir and everything below it from the Linux side: rm -r removes a link as a
// link, where the Windows calls under Wine reach its target. False outside Wine, or
// when dir is still there afterwards.
bool RemoveHostTree(const std::string& dir);

// Runs script with /bin/sh on the Linux side from the folder winDir, whose Linux name is
// unixDir (both ending in their separator), and returns its exit code; -1 when it did not
// finish within a minute.
int RunOnLinux(const std::string& winDir, const std::string& unixDir, const std::string& script);

// A new directory under Z:\tmp (ending in a backslash), which the Linux side sees as
// *unixPath (/tmp/..., ending in a slash). Process ids repeat across Wine prefixes and
// runs, so the first name not yet taken is used. "" when none can be made.
std::string MakeSharedTempDirectory(const std::string& name, std::string* unixPath);

// Drive C:'s folder as drive Z: names it (Z:\<prefix>\drive_c), another name of every
// directory on C:; "" when the prefix is not known.
std::string DriveCOnZ();

// Drive letter (A to Z, not yet used) of this test's Wine prefix mapped to a new empty
// folder, *folder (ending in a backslash), by a link among the prefix's dosdevices.
// False outside Wine or when it cannot be made.
bool MapDrive(char letter, std::string* folder);
