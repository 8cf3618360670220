// How the toolkit destroys its own objects: detached at once and gone at the
// end of the frame while playing, at once otherwise; missing objects are
// left alone. And the class setter's plain null test on destroyed objects.
#include "Scripts/UI/Events/EventTestSupport.h"
#include "Scripts/UI/Events/PropertySetter.h"
#include "Scripts/UI/Events/UIObjectCleanup.h"

namespace UIEventTests
{
    namespace
    {
        // The application reads as not playing for the scope.
        struct NotPlayingScope : ScopedInternalCallDouble<bool()>
        {
            // Replaces the engine's answer while the scope object lives. The plus sign turns the
            // lambda into a plain function pointer.
            NotPlayingScope() : ScopedInternalCallDouble("TarvoEngine.Application::get_isPlaying", +[]() { return false; }) {}
        };

        using UIObjectCleanupTest = UIEventTest;

        TEST_F(UIObjectCleanupTest, WhilePlayingAGameObjectLeavesItsParentAtOnceAndGoesAtTheEndOfTheFrame)
        {
            Ref<TE::GameObject> parent = MakeGameObject("Parent");
            Ref<TE::GameObject> child = MakeChild("Child", parent);
            Ref<TE::GameObject> kept = MakeChild("Kept", parent);
            // Placed on Kept, which is not itself destroyed, to show that destroying a component
            // spares its object.
            Ref<TE::Component> component = kept->AddComponent<ClickRecorder>();
            // Opened before the first call, so a message logged anywhere in the test fails the
            // last check.
            LogCapture quiet;
            UIObjectCleanup::Destroy(child);
            UIObjectCleanup::Destroy(component);
            EXPECT_TRUE(child->get_transform()->get_parent() == nullptr);
            // Just Kept is left, although the child itself still exists until the frame ends.
            EXPECT_EQ(1, parent->get_transform()->get_childCount());
            EXPECT_FALSE(child == nullptr);
            EXPECT_FALSE(component == nullptr);
            RunFrames(1);
            EXPECT_TRUE(child == nullptr);
            EXPECT_TRUE(component == nullptr);
            EXPECT_FALSE(kept == nullptr) << "a component goes alone";

            // Missing objects are left alone.
            UIObjectCleanup::Destroy(nullptr);
            // The reference is still set here but its object is destroyed, a different case from
            // the plain null above.
            UIObjectCleanup::Destroy(child);
            UIObjectCleanup::DestroyNow(nullptr);
            UIObjectCleanup::DestroyNow(child);
            EXPECT_TRUE(quiet.GetMessages().empty());
        }

        TEST_F(UIObjectCleanupTest, DestroyNowOutsideTheEditorWaitsForTheEndOfTheFrameWithoutDetaching)
        {
            Ref<TE::GameObject> parent = MakeGameObject("Parent");
            Ref<TE::GameObject> child = MakeChild("Child", parent);
            UIObjectCleanup::DestroyNow(child);
            EXPECT_FALSE(child == nullptr);
            // The child is still in place before the frame ends: DestroyNow does not detach it as
            // Destroy does.
            EXPECT_EQ(parent.GetObject(), child->get_transform()->get_parent()->get_gameObject().GetObject());
            RunFrames(1);
            EXPECT_TRUE(child == nullptr);
        }

        TEST_F(UIObjectCleanupTest, WhenNotPlayingTheObjectIsDestroyedAtOnce)
        {
            Ref<TE::GameObject> parent = MakeGameObject("Parent");
            Ref<TE::GameObject> child = MakeChild("Child", parent);
            {
                // Limited to the call itself, so the checks below run with the normal answer
                // restored.
                NotPlayingScope notPlaying;
                UIObjectCleanup::Destroy(child);
            }
            // No frame is run in between, which shows that the destruction was immediate.
            EXPECT_TRUE(child == nullptr);
            EXPECT_EQ(0, parent->get_transform()->get_childCount());
        }

        // A destroyed object compares equal to null by the engine's rule, yet the reference is
        // still set. The setter has to look at the plain reference; by the engine's rule it would
        // see null replaced by null, report no change and keep the dead reference. The second
        // call, on a truly empty reference, does report no change.
        TEST_F(UIObjectCleanupTest, TheClassSetterReplacesADestroyedObjectByNone)
        {
            Ref<TE::GameObject> stored = MakeGameObject("Stored");
            TE::Object::DestroyImmediate(stored);
            ASSERT_TRUE(stored == nullptr);
            EXPECT_FALSE(stored.IsNull());
            EXPECT_TRUE(PropertySetter::SetClass(stored, Ref<TE::GameObject>()));
            EXPECT_TRUE(stored.IsNull());
            EXPECT_FALSE(PropertySetter::SetClass(stored, Ref<TE::GameObject>()));
        }
    }
}
