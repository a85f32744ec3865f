// A deletion chosen right after a scan of the same tree was stopped: a worker of that scan
// may still be in a long listing there, holding directories open (on Windows an open
// directory could make the removal fail with a sharing error). The deletion waits for
// such workers first, draining meanwhile, and removes the tree whole.
#include "ops/delete_tree.h"
#include "engine/drain.h"
#include "engine/state.h"
#include "engine/walk_crew.h"
#include "settings/settings.h"
#include "testing/fake_host.h"
#include "testing/stuck_listings.h"
#include <gtest/gtest.h>
#include <string>

namespace {

bool Yes(const char*, const char*) { return true; }
int Plain(FsNode*, const char16_t*, uint32_t, bool, uint64_t* identity, bool* byBytes, uint32_t*) {
    *identity = 0;
    *byBytes = false;
    return PlainEntry;
}
void Nothing(bool) {}
void NoPath(const char*) {}

TEST(DeletionAfterAStoppedScan, WaitsForTheScansWorkersAndThenRemovesTheTreeWhole) {
    InstallFakeHost();
    ResetDrainClock();
    AbortFlag = QuitPending = false;
    Settings.AllDelFlag = 1;
    AddFakeTree("C:\\", {"R\\"});
    DeleteOps ops = {};
    ops.Confirm = Yes;
    ops.CheckLink = Plain;
    ops.SetCommandState = Nothing;
    ops.Rescan = ops.ShowTopLevel = ops.ShowDriveStatus = NoPath;
    StoppedWalkSeen seen = StopAWalkWhileItsWorkersAreStuck(FakeRun(), [&](const RunPlatform& gated) {
        DeleteTree(gated, ops, "C:\\R", "C:\\", 1);
    });
    EXPECT_TRUE(seen.returnedWhileStuck);
    EXPECT_TRUE(seen.nextDrainedWhileStuck);
    EXPECT_FALSE(seen.nextFoundStuck);
    EXPECT_EQ(seen.nextFoundOpen, 0);
    EXPECT_EQ(Fake().removed.size(), 6u * 300 + 7);
    EXPECT_TRUE(Fake().log.empty());
    EXPECT_FALSE(StoppedWalksRunning(0));
    EXPECT_EQ(DirectoriesOpen(), 0);
}

}  // namespace
