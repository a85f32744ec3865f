// Bind mounts for the Windows tests that need them. They are made only inside a mount
// namespace of the test program's own (tools/private-mounts.sh runs it so and says so
// with KESTREL_PRIVATE_MOUNTS=1): whatever a test does, its mounts end with the program
// and are never seen outside it.
#pragma once
#include <string>

// True where a test may mount; otherwise false with why, for GTEST_SKIP.
bool PrivateMountsAllowed(std::string* why);

// Binds the Linux directory source onto target. The scripts run from the folder winDir,
// whose Linux name is unixDir (both ending in their separator). 0, or the exit code of
// mount(8).
int BindMount(const std::string& winDir, const std::string& unixDir, const std::string& source,
              const std::string& target);

// Unmounts target; true once it is no mount point any more.
bool Unmount(const std::string& winDir, const std::string& unixDir, const std::string& target);

// A bind mount for one scope: unmounted when it ends, whatever the test did meanwhile.
class ScopedBind {
public:
    ScopedBind(const std::string& winDir, const std::string& unixDir, const std::string& source,
               const std::string& target)
        : winDir_(winDir), unixDir_(unixDir), target_(target), result_(BindMount(winDir, unixDir, source, target)) {}
    ~ScopedBind() {
        if (result_ == 0) Unmount(winDir_, unixDir_, target_);
    }
    ScopedBind(const ScopedBind&) = delete;
    ScopedBind& operator=(const ScopedBind&) = delete;

    // 0 once mounted, else mount(8)'s exit code.
    int result() const { return result_; }

private:
    std::string winDir_, unixDir_, target_;
    int result_;
};

// A small disk for one test: a tmpfs of size (as mount(8) reads it, "16k") mounted on the
// folder disk of a new folder under Z:\tmp; unmounted and removed at the end, where a mount
// left in place is a failure of the test.
class PrivateTmpfs {
public:
    PrivateTmpfs() = default;
    PrivateTmpfs(const PrivateTmpfs&) = delete;
    PrivateTmpfs& operator=(const PrivateTmpfs&) = delete;
    ~PrivateTmpfs();
    // False, with why (for GTEST_SKIP), where no tmpfs can be mounted.
    bool Mount(const std::string& name, const std::string& size, std::string* why);
    // The folder holding the disk, and the disk, each ending in a backslash.
    const std::string& Parent() const { return parent_; }
    std::string Disk() const { return parent_ + "disk\\"; }

private:
    std::string parent_, unixParent_;
    bool mounted_ = false;
};
