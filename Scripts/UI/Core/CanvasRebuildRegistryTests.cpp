// The rebuild registry's pass: one rebuild per stage however often an
// element is queued, roots first, exceptions logged with their transform,
// refused requests during the stages, removal with its completions, and the
// clean-up of destroyed entries.
#include <string>
#include <vector>
#include "Scripts/UI/Core/UICoreTestSupport.h"

namespace UICoreTests
{
    namespace
    {
        using Lines = std::vector<std::string>;

        // Runs the pass directly instead of waiting for a canvas event, and compares the recorded
        // lines in exact order.
        class RebuildRegistryTest : public UICoreTest
        {
        protected:
            // Clears the log first, so the returned lines come from this pass alone and not from
            // the set-up before it.
            static Lines Pass()
            {
                Log().clear();
                CanvasRebuildRegistry::get_instance()->PerformUpdate();
                return TakeLog();
            }
        };

        TEST_F(RebuildRegistryTest, AnElementQueuedTwiceRebuildsOncePerStage)
        {
            Ref<RecordingRebuildable> a = Element("a");
            EXPECT_TRUE(CanvasRebuildRegistry::TryRegisterForLayoutRebuild(a));
            EXPECT_FALSE(CanvasRebuildRegistry::TryRegisterForLayoutRebuild(a));
            CanvasRebuildRegistry::RegisterForGraphicRebuild(a);
            CanvasRebuildRegistry::RegisterForGraphicRebuild(a);
            // The digits are RebuildStage values: 0 to 2 from the layout queue, 3 and 4 from the
            // graphic queue. Each completion follows the last stage of its own queue.
            EXPECT_EQ((Lines{ "a 0", "a 1", "a 2", "a layout done", "a 3", "a 4", "a graphic done" }), Pass());
            EXPECT_EQ(Lines{}, Pass()) << "both queues are empty after the pass";
        }

        TEST_F(RebuildRegistryTest, AParentQueuedAfterItsChildLaysOutFirst)
        {
            Ref<TE::GameObject> parent = MakeGameObject("Parent");
            Ref<TE::GameObject> child = MakeChild("Child", parent);
            // The child is queued first on purpose; registration order alone would put it ahead.
            // With 1 ancestor against the parent's 0, sorting moves it behind, and the parent
            // leads in each stage.
            CanvasRebuildRegistry::RegisterForLayoutRebuild(Element("child", child->get_transform()));
            CanvasRebuildRegistry::RegisterForLayoutRebuild(Element("parent", parent->get_transform()));
            EXPECT_EQ((Lines{ "parent 0", "child 0", "parent 1", "child 1", "parent 2", "child 2", "parent layout done", "child layout done" }), Pass());
        }

        TEST_F(RebuildRegistryTest, AThrowingRebuildIsLoggedWithItsTransformAndTheElementCarriesOn)
        {
            Ref<TE::GameObject> owner = MakeGameObject("Owner");
            Ref<RecordingRebuildable> a = Element("a", owner->get_transform());
            // The exception comes in stage 1. The expected lines still hold "b 1" and "a 2": the
            // next element is not held up, and the failing one goes on to its next stage and its
            // completion.
            a->throwsIn = int32_t(RebuildStage::Layout);
            CanvasRebuildRegistry::RegisterForLayoutRebuild(a);
            CanvasRebuildRegistry::RegisterForLayoutRebuild(Element("b"));
            EXPECT_EQ((Lines{ "a 0", "b 0", "a 1", "b 1", "a 2", "b 2", "a layout done", "b layout done" }), Pass());
            ASSERT_EQ(1u, Logged().size());
            EXPECT_EQ(TE::LogType::Exception, Logged()[0].type);
            EXPECT_EQ("rebuild failed", Logged()[0].text);
            EXPECT_EQ(IdOf(owner->get_transform()), Logged()[0].context);
        }

        TEST_F(RebuildRegistryTest, AGraphicRebuildAskedInTheLayoutStagesRunsAndInTheGraphicStagesIsRefused)
        {
            struct Case
            {
                RebuildStage asker;
                Lines expected;
            };
            // In the first case the graphic queue is not yet being processed, so b is accepted and
            // runs stages 3 and 4 in the same pass. In the second, b is refused and never appears,
            // while a carries on with stage 4.
            const Case cases[] = {
                { RebuildStage::Layout, { "a 0", "a 1", "a queued", "a 2", "a layout done", "b 3", "b 4", "b graphic done" } },
                { RebuildStage::PreRender, { "a 3", "a refused", "a 4", "a graphic done" } },
            };
            for (const Case& c : cases)
            {
                // Logged messages would otherwise carry over from one case to the next and spoil
                // the error count below.
                Logged().clear();
                Ref<RecordingRebuildable> a = Element("a");
                a->actsIn = int32_t(c.asker);
                a->other = Element("b");
                if (c.asker == RebuildStage::Layout)
                    CanvasRebuildRegistry::RegisterForLayoutRebuild(a);
                else
                    CanvasRebuildRegistry::RegisterForGraphicRebuild(a);
                EXPECT_EQ(c.expected, Pass()) << int32_t(c.asker);
                EXPECT_EQ(c.asker == RebuildStage::PreRender ? 1 : 0, CountLogged(TE::LogType::Error)) << int32_t(c.asker);
            }
        }

        TEST_F(RebuildRegistryTest, UnregisteringInsideALayoutStageLogsOnceAndStillLeavesTheGraphicQueue)
        {
            Ref<RecordingRebuildable> a = Element("a");
            a->actsIn = int32_t(RebuildStage::Layout);
            CanvasRebuildRegistry::RegisterForLayoutRebuild(a);
            CanvasRebuildRegistry::RegisterForGraphicRebuild(a);
            // "a graphic done" appears in the middle of the layout stages because the graphic side
            // lets the element go at once. Stages 3 and 4 are therefore missing, while the refused
            // layout side still runs stage 2 and its completion.
            EXPECT_EQ((Lines{ "a 0", "a 1", "a graphic done", "a 2", "a layout done" }), Pass());
            // The single error comes from the layout side; the graphic side had nothing to refuse.
            EXPECT_EQ(1, CountLogged(TE::LogType::Error));

            Log().clear();
            // This element was never queued, which shows that the completions do not depend on
            // membership.
            CanvasRebuildRegistry::UnregisterForRebuild(Element("lone"));
            EXPECT_EQ((Lines{ "lone layout done", "lone graphic done" }), TakeLog()) << "outside a pass both completions run";
        }

        TEST_F(RebuildRegistryTest, DestroyedEntriesLeaveWithTheirCompletionAndClippingAlwaysRuns)
        {
            ClipProviderRegistry::Register(New<RecordingClipProvider>());
            // Registering null adds no second "clipping" line and does not disturb the pass.
            ClipProviderRegistry::Register(nullptr);
            EXPECT_EQ(Lines{ "clipping" }, Pass()) << "empty queues";

            Ref<RecordingRebuildable> gone = Element("gone");
            gone->destroyed = true;
            // Both queues accept an element already marked destroyed; it is weeded out only when
            // the pass begins.
            CanvasRebuildRegistry::RegisterForLayoutRebuild(gone);
            CanvasRebuildRegistry::RegisterForGraphicRebuild(gone);
            // Both completions come before "clipping" because the clean-up opens the pass. No
            // stage numbers appear, so the element was never rebuilt.
            EXPECT_EQ((Lines{ "gone layout done", "gone graphic done", "clipping" }), Pass());
            EXPECT_TRUE(Logged().empty());
        }
    }
}
