#include "engine/drain.h"
#include "engine/state.h"
#include "testing/fake_host.h"
#include <gtest/gtest.h>

class DrainTest : public ::testing::Test {
protected:
    void SetUp() override {
        InstallFakeHost();
        QuitPending = false;
        ResetDrainClock();
    }
    void TearDown() override { QuitPending = false; }
};

TEST_F(DrainTest, DrainsOnlyWhenTheIntervalHasPassed) {
    Fake().clockStep = 1;  // each TickCount call advances one millisecond
    int calls = 40;
    for (int i = 0; i < calls; ++i) EXPECT_FALSE(PollMessages());
    // One drain at the start, then about one per DrainIntervalMs of fake time.
    EXPECT_GE(Fake().drains, 3u);
    EXPECT_LT(Fake().drains, 20u);
}

TEST_F(DrainTest, QuitStaysPendingForEveryLaterPoll) {
    Fake().quitAtDrain = 1;
    Fake().clockStep = 100;
    EXPECT_FALSE(PollMessages());
    EXPECT_TRUE(PollMessages());
    EXPECT_TRUE(QuitPending);
    uint64_t drains = Fake().drains;
    EXPECT_TRUE(PollMessages());
    EXPECT_TRUE(DrainNow());
    EXPECT_EQ(Fake().drains, drains);  // no further drain swallows more messages
}
