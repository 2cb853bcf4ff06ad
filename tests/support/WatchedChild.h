#pragma once

#include <gtest/gtest.h>

// A test whose fault is a loop that never hands control back (no event, no
// timer, no key gets through) runs in a child process: the test program runs
// itself again for that one test, and a child that does not end in time is
// killed, so the fault fails the test instead of blocking the suite.
//
//     if (!InWatchedChild()) {
//         EXPECT_TRUE(CurrentTestPassesInAChild(20000));
//         return;
//     }
//     ... the test itself ...

// True inside the child that CurrentTestPassesInAChild started.
bool InWatchedChild();

// Runs the test that runs now in a child of this test program and waits at
// most `timeoutMs` for it: success when it ran and passed in time; otherwise
// a failure that says why and holds the end of the child's output.
::testing::AssertionResult CurrentTestPassesInAChild(int timeoutMs);
