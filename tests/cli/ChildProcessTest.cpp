// The fault tests call a program hung only when it does nothing, however busy the machine.
#include "ChildProcess.h"

#include <gtest/gtest.h>

using namespace pelmora::test;

TEST(ChildProcess, ASilentBusyProgramIsNotHungAndAWaitingOneIs) {
    ChildSetup setup;
    setup.quietSeconds = 2;
    // It prints nothing for four seconds, but its child keeps a processor busy.
    const ChildOutcome busy = runChild(
        "/bin/sh", {"-c", "timeout --foreground 4 sh -c 'while :; do :; done'; exit 3"}, setup);
    EXPECT_FALSE(busy.hung);
    EXPECT_EQ(busy.exitStatus, 3);
    const ChildOutcome waiting = runChild("/bin/sh", {"-c", "sleep 30; exit 3"}, setup);
    EXPECT_TRUE(waiting.hung);
    EXPECT_EQ(waiting.exitStatus, -1);
}
