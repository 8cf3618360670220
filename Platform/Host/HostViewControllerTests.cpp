/*
 * Drives presentations by hand, running the main run loop one pass at a time and looking at links,
 * flags and completion marks between passes. Completions append to one string, so its contents
 * show how many ran and in what order. The run loop is shared by the process, so the fixture
 * resets it on both sides of each test.
 */
#include <gtest/gtest.h>
#include <string>
#include "Platform/Host/HostViewController.h"
#include "Platform/Host/RunLoop.h"
#include "Tests/Support/LogSink.h"

namespace
{
void AppendMark(void* userData)
{
    *static_cast<std::string*>(userData) += "done;";
}

struct Presentation : testing::Test
{
    void SetUp() override { HostRunLoop::Main().Reset(); }
    void TearDown() override { HostRunLoop::Main().Reset(); }

    // Their destructors also take leftover transitions out of the static pending list, which
    // resetting the run loop does not touch.
    HostViewController root, sheet, alert;
    std::string marks;
};

TEST_F(Presentation, PresentingFinishesOnALaterPassAndTheTopFollowsTheChain)
{
    EXPECT_EQ(&root, HostTopMostController(&root));
    EXPECT_EQ(nullptr, HostTopMostController(nullptr));

    ASSERT_TRUE(root.PresentViewController(&sheet, true, AppendMark, &marks));
    EXPECT_EQ(&sheet, root.GetPresentedViewController());
    EXPECT_EQ(&root, sheet.GetPresentingViewController());
    EXPECT_TRUE(sheet.IsBeingPresented());
    EXPECT_EQ("", marks); // not inside the call
    EXPECT_EQ(&sheet, HostTopMostController(&root));

    HostRunLoop::Main().RunPass();
    EXPECT_EQ("done;", marks);
    EXPECT_FALSE(sheet.IsBeingPresented());

    ASSERT_TRUE(sheet.PresentViewController(&alert, false, nullptr, nullptr));
    EXPECT_EQ(&alert, HostTopMostController(&root));

    // The dismissed controller stays linked until the transition ends.
    alert.DismissViewController(true, AppendMark, &marks);
    // Dismissing sets the flag inside the call, but the link is cut in the pass below, so alert
    // still counts as the top until then.
    EXPECT_TRUE(alert.IsBeingDismissed());
    EXPECT_EQ(&alert, HostTopMostController(&root));
    HostRunLoop::Main().RunPass();
    EXPECT_EQ("done;done;", marks);
    EXPECT_FALSE(alert.IsBeingDismissed());
    EXPECT_EQ(nullptr, alert.GetPresentingViewController());
    EXPECT_EQ(&sheet, HostTopMostController(&root));

    // A presenter dismisses what it presents.
    root.DismissViewController(false, nullptr, nullptr);
    HostRunLoop::Main().RunPass();
    EXPECT_EQ(&root, HostTopMostController(&root));
}

TEST_F(Presentation, ASecondPresentationAndNothingToDismissAreRefused)
{
    LogCapture log(LogCapture::kAllowErrors);
    ASSERT_TRUE(root.PresentViewController(&sheet, false, nullptr, nullptr));
    // Three refusals for three reasons: root already presents sheet, sheet already has a
    // presenter, and alert can't present itself. Each logs one line, which makes the 3 messages
    // counted below.
    EXPECT_FALSE(root.PresentViewController(&alert, false, AppendMark, &marks));
    EXPECT_FALSE(alert.PresentViewController(&sheet, false, AppendMark, &marks));
    EXPECT_FALSE(alert.PresentViewController(&alert, false, AppendMark, &marks));
    // Alert neither presents nor is presented, so this returns without a log line and drops the
    // completion.
    alert.DismissViewController(false, AppendMark, &marks);
    HostRunLoop::Main().RunPass();
    EXPECT_EQ("", marks);
    EXPECT_EQ(3u, log.GetMessages().size());
    EXPECT_EQ(nullptr, alert.GetPresentingViewController());
}

TEST_F(Presentation, AControllerGoneBeforeItsTransitionEndsIsForgotten)
{
    {
        // Destroyed at the end of this block with its transition still pending. The destructor
        // clears root's link and erases the entry, so the queued task finds no matching number and
        // AppendMark is not called.
        HostViewController passing;
        ASSERT_TRUE(root.PresentViewController(&passing, false, AppendMark, &marks));
    }
    EXPECT_EQ(nullptr, root.GetPresentedViewController());
    HostRunLoop::Main().RunPass();
    EXPECT_EQ("", marks);
}
TEST_F(Presentation, ACompletionThatPresentsFinishesOnTheNextPassAndALostPassStopsNothingLater)
{
    // Bundles three pointers because a completion gets a single user data pointer, and a lambda
    // that converts to a plain function pointer can't capture.
    struct Chain
    {
        HostViewController* sheet;
        HostViewController* alert;
        std::string* marks;
    } chain = { &sheet, &alert, &marks };
    ASSERT_TRUE(root.PresentViewController(&sheet, false, [](void* data) {
        Chain& c = *static_cast<Chain*>(data);
        *c.marks += "sheet;";
        // Started from within a pass, so its own task waits for the next one; that is why alert is
        // still marked as being presented after the first pass.
        c.sheet->PresentViewController(c.alert, false, AppendMark, c.marks);
    }, &chain));
    HostRunLoop::Main().RunPass();
    EXPECT_EQ("sheet;", marks);
    EXPECT_TRUE(alert.IsBeingPresented());
    HostRunLoop::Main().RunPass();
    EXPECT_EQ("sheet;done;", marks);

    // The run loop forgets the finishing task: that transition never ends,
    // but the next one does.
    alert.DismissViewController(false, AppendMark, &marks);
    // Drops the queued task but not the stored transition, so alert's dismissal stays at the front
    // of the pending list.
    HostRunLoop::Main().Reset();
    HostViewController other, third;
    ASSERT_TRUE(other.PresentViewController(&third, false, AppendMark, &marks));
    // The new task must find its transition by number behind the stranded one; taking the first
    // entry would finish alert's dismissal instead, and the last check would fail.
    HostRunLoop::Main().RunPass();
    EXPECT_EQ("sheet;done;done;", marks);
    EXPECT_TRUE(alert.IsBeingDismissed());
}
}
