/*
 * Runs mount and umount as shell scripts on the Linux side and judges them by their exit codes.
 * PrivateTmpfs builds on this: Mount checks permission, makes a shared folder and mounts a tmpfs
 * on its disk subfolder, and the destructor undoes whichever of these steps were reached.
 */
#include "testing/win32/private_mounts.h"
#include "engine/win32/wine_linux.h"
#include "testing/win32/linux_side.h"
#include <windows.h>
#include <gtest/gtest.h>

namespace {

// Keeps the shell from splitting or expanding the path, which must hold no single quote itself.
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

// The script's exit code is that of its last command, so a target that was not mounted at all also
// counts as unmounted.
bool Unmount(const std::string& winDir, const std::string& unixDir, const std::string& target) {
    return RunOnLinux(winDir, unixDir, "umount " + Quoted(target) + "; ! mountpoint -q " + Quoted(target)) == 0;
}

bool PrivateTmpfs::Mount(const std::string& name, const std::string& size, std::string* why) {
    if (!PrivateMountsAllowed(why)) return false;
    parent_ = MakeSharedTempDirectory(name, &unixParent_);
    if (parent_.empty() || !CreateDirectoryA((parent_ + "disk").c_str(), nullptr)) {
        *why = "no folder for the disk";
        return false;
    }
    int rc = RunOnLinux(parent_, unixParent_, "mount -t tmpfs -o size=" + size + " tmpfs " + unixParent_ + "disk");
    if (rc != 0) {
        *why = "no tmpfs can be mounted here (" + std::to_string(rc) + ")";
        return false;
    }
    mounted_ = true;
    return true;
}

PrivateTmpfs::~PrivateTmpfs() {
    if (parent_.empty()) return;
    if (mounted_ && !Unmount(parent_, unixParent_, unixParent_ + "disk")) {
        // Removing the tree now would reach into the mounted disk, so the folder stays.
        ADD_FAILURE() << "still mounted: " << unixParent_ << "disk left in place";
        return;
    }
    RemoveHostTree(parent_);
}
