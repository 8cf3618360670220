/*
 * Drives the step and the cleanup with scripted requests, then checks that the network module
 * installs and removes its hooks. The lists and hooks are process-wide, so both tests put back
 * what they changed.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Mono/MonoBehaviour/CoroutineWWWWait.h"
#include "Runtime/Network/NetworkModule.h"
#include "Runtime/Network/WebRequest/WebRequestLists.h"

namespace
{
// Gives fixed answers chosen at construction and counts the calls, so a test can tell which pass
// reached which request.
class ScriptedRequest : public ScriptDrivenWebRequest
{
public:
    ScriptedRequest(bool finishes, bool running) : m_Finishes(finishes), m_Running(running) {}
    bool ServiceStep() override
    {
        ++serviced;
        return m_Finishes;
    }
    bool IsRunning() const override { return m_Running; }
    void AbortTransport() override { ++aborts; }
    int serviced = 0;
    int aborts = 0;

private:
    bool m_Finishes;
    bool m_Running;
};
} // namespace

TEST(WebRequestLists, TheStepDropsFinishedRequestsAndTheCleanupAbortsRunningOnes)
{
    ScriptedRequest finishing(true, false), waiting(false, true), running(false, true), idle(false, false);
    for (ScriptedRequest* request : { &finishing, &waiting })
        GetActiveWebRequests().requests.push_front(*request);
    for (ScriptedRequest* request : { &running, &idle })
        GetInFlightWebRequests().requests.push_front(*request);
    // Two steps tell dropping from keeping: the finishing request leaves in the first and stays at
    // 1 service, while the waiting one reaches 2.
    PlayerLoopWebRequestsUpdate();
    PlayerLoopWebRequestsUpdate();
    EXPECT_EQ(1, finishing.serviced);
    EXPECT_EQ(2, waiting.serviced);
    EXPECT_FALSE(finishing.IsInList());
    EXPECT_TRUE(waiting.IsInList());
    EXPECT_EQ(0, running.serviced);
    // The requests live on this test's stack and the list outlives them, so the remaining one must
    // be unlinked before the test returns.
    waiting.RemoveFromList();

    AbortInFlightWebRequests();
    EXPECT_EQ(1, running.aborts);
    EXPECT_EQ(0, idle.aborts);
    EXPECT_EQ(0, waiting.aborts);
    GetInFlightWebRequests().requests.clear();
}

TEST(WebRequestLists, TheModuleInstallsItsStepAndCoroutineWaitUntilItsCleanup)
{
    NetworkModuleCleanup();
    // A reference to the slot, not a copy, so the later checks see what initialize and cleanup
    // write there.
    PlayerLoopFunction& step = GetPlayerLoopCallbacks().steps[kPlayerLoopWebRequestsUpdateSlot];
    EXPECT_EQ(nullptr, step);
    EXPECT_EQ(nullptr, GetCoroutineWWWWait());
    NetworkModuleInitialize();
    EXPECT_EQ(&PlayerLoopWebRequestsUpdate, step);
    EXPECT_NE(nullptr, GetCoroutineWWWWait());
    NetworkModuleCleanup();
    EXPECT_EQ(nullptr, step);
    EXPECT_EQ(nullptr, GetCoroutineWWWWait());
    // Leaves the module installed for the tests that follow.
    NetworkModuleInitialize();
}
