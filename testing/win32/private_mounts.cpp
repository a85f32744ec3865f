#include "testing/win32/private_mounts.h"
#include "engine/win32/wine_linux.h"
#include "testing/win32/linux_side.h"
#include <windows.h>

namespace {

std::string Quoted(const std::string& path) { return "'" + path + "'"; }

}  // namespace

bool PrivateMountsAllowed(std::string* why) {
    char flag[8] = "";
    GetEnvironmentVariableA("KESTREL_PRIVATE_MOUNTS", flag, sizeof flag);
    if (std::string(flag) != "1") {
        *why = "bind mounts are made only in a mount namespace of the test's own (tools/private-mounts.sh)";
        return false;
    }
    if (!RunningUnderWine()) {
        *why = "Linux mounts need Wine";
        return false;
    }
    return true;
}

int BindMount(const std::string& winDir, const std::string& unixDir, const std::string& source,
              const std::string& target) {
    return RunOnLinux(winDir, unixDir, "mount --bind " + Quoted(source) + " " + Quoted(target));
}

bool Unmount(const std::string& winDir, const std::string& unixDir, const std::string& target) {
    return RunOnLinux(winDir, unixDir, "umount " + Quoted(target) + "; ! mountpoint -q " + Quoted(target)) == 0;
}
