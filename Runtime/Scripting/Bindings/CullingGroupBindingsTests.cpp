// The script CullingGroup over a stand-in for the native culling groups'
// freeing: Dispose and the finalizer free a native group once, the
// finalizer with its error, and SendEvents, called by name as the native
// culling code calls it, hands each event to the delegate in order.
#include <gtest/gtest.h>
#include <vector>
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Scripting/Bindings/CullingGroupBindings.h"
#include "Scripts/Engine/Rendering/CullingGroup.h"
#include "Tests/Support/LogSink.h"

namespace
{
    using TarvoEngine::CullingGroup;
    using TarvoEngine::CullingGroupEvent;

    // Repeats the text that FinalizerFailure logs; the two have to change together.
    constexpr const char* kNotDisposed =
        "Culling group was not disposed. You have to call Dispose explicitly from the main thread. This will likely result in a crash.";

    // The destroy function is a plain function pointer, and a lambda with captures does not
    // convert to one, so the record of freed addresses is reached through this function instead.
    std::vector<intptr_t>& FreedGroups()
    {
        static std::vector<intptr_t> s_Freed;
        return s_Freed;
    }

    class CullingGroupBindingsTest : public ::testing::Test
    {
    protected:
        CullingGroupBindingsTest()
        {
            RegisterCullingGroupBindings();
            // The list is static and outlives each test, so entries of an earlier one would
            // otherwise show up in the comparisons.
            FreedGroups().clear();
            SetCullingGroupDestroyFunction([](void* group) { FreedGroups().push_back(reinterpret_cast<intptr_t>(group)); });
        }
        // Takes the recording function out again, so that groups freed after this test do not
        // reach it.
        ~CullingGroupBindingsTest() override { SetCullingGroupDestroyFunction(nullptr); }

        // The address can be an arbitrary number, because the installed function only records it
        // and never follows it.
        static Ref<CullingGroup> GroupOver(intptr_t native)
        {
            Ref<CullingGroup> group = New<CullingGroup>();
            group->m_Ptr = native;
            return group;
        }

        ScriptFrameScope frame;
    };

    TEST_F(CullingGroupBindingsTest, DisposeTwiceFreesOnce)
    {
        const Ref<CullingGroup> group = GroupOver(0x5A0);
        // The first call frees 0x5A0 and sets the field to 0; the second finds 0 and skips the
        // destroy function, which leaves one entry in the list.
        group->Dispose();
        group->Dispose();
        EXPECT_EQ(FreedGroups(), (std::vector<intptr_t>{ 0x5A0 }));
        EXPECT_EQ(0, group->m_Ptr);
        GroupOver(0)->Dispose();
        EXPECT_EQ(1u, FreedGroups().size()) << "a group without a native group frees nothing";
    }

    TEST_F(CullingGroupBindingsTest, OnlyAnUndisposedGroupReportsAtFinalizationAndIsFreedThere)
    {
        LogCapture log;
        // Neither this group nor the disposed one below may log: both hold 0 by the time they are
        // finalized.
        GroupOver(0)->Finalize();
        const Ref<CullingGroup> disposed = GroupOver(0x610);
        disposed->Dispose();
        disposed->Finalize();
        EXPECT_TRUE(log.GetMessages().empty());
        const Ref<CullingGroup> forgotten = GroupOver(0x620);
        forgotten->Finalize();
        EXPECT_TRUE(log.ExpectMessage(kNotDisposed, kLogTypeError));
        // The first address was freed by Dispose and the second by the finalizer; a second 0x610
        // would mean that finalizing a disposed group frees it again.
        EXPECT_EQ(FreedGroups(), (std::vector<intptr_t>{ 0x610, 0x620 }));
        EXPECT_EQ(0, forgotten->m_Ptr);
    }

    TEST_F(CullingGroupBindingsTest, SendEventsGivesEachEventToTheDelegateInOrder)
    {
        const CullingGroupEvent events[3] = { { 4, 0, 1 }, { 2, 1, 0 }, { 9, 0, 3 } };
        std::vector<int32_t> seen;
        // The handler captures this pointer, so the vector is cleared between cases and not
        // replaced.
        std::vector<int32_t>* log = &seen;
        // Packs an event into one number, so that a single comparison covers all three fields and
        // the order: { 4, 0, 1 } gives 4 * 100 + 0 * 10 + 1 = 401, and { 2, 1, 0 } gives 210.
        const Ref<CullingGroup::StateChanged> handler =
            CullingGroup::StateChanged::FromLambda([log](CullingGroupEvent e) { log->push_back(e.m_Index * 100 + e.m_PrevState * 10 + e.m_ThisState); });
        // Covers a delegate with no events, events with no delegate, which must pass without a
        // call, and both together.
        const struct
        {
            bool withDelegate;
            int32_t count;
            std::vector<int32_t> expected;
        } cases[] = { { true, 0, {} }, { false, 3, {} }, { true, 3, { 401, 210, 903 } } };
        for (const auto& c : cases)
        {
            seen.clear();
            // A new group for each case keeps the delegate of one case out of the next.
            const Ref<CullingGroup> group = GroupOver(0);
            if (c.withDelegate)
                group->set_onStateChanged(handler);
            ScriptInvocation invocation(GetEngineScriptClasses().Method(kEngineScript_CullingGroup_SendEvents));
            ASSERT_NE(nullptr, invocation.method) << "the native culling code finds the method by name";
            // The arguments follow the order of the script method: the receiver, the address of
            // the first event, then the number of events.
            invocation.AddObject(ToScriptingObject(group.GetObject()));
            invocation.AddIntPtr(const_cast<CullingGroupEvent*>(events));
            invocation.AddInt(c.count);
            invocation.Invoke();
            EXPECT_EQ(c.expected, seen) << c.withDelegate << " " << c.count;
        }
    }
}
