// Layout queries over several sources (priority, largest value, unset
// values, preferred never below min, disabled sources), the layout root a
// change climbs to, and the order of one rebuild's calculations and
// applications.
#include <string>
#include <vector>
#include "Scripts/UI/Core/UICoreTestSupport.h"
#include "Scripts/UI/Layout/LayoutElement.h"
#include "Scripts/UI/Layout/LayoutQueries.h"
#include "Scripts/UI/Layout/LayoutRebuildTask.h"

namespace UICoreTests
{
    namespace
    {
        // Log lines name the game object rather than the component, so two components on one
        // object differ only by the verb in front.
        std::string Named(const Ref<TE::Component>& c) { return NameOf(c->get_gameObject()); }

        // Fixed sizes at a priority; writes "calc h NAME" and "calc v NAME".
        class FixedSource : public TE::MonoBehaviour, public ILayoutSource
        {
            // Namespace and class name are the same as in the registration in SetUp; keep the two
            // in step when renaming.
            TARVO_CLASS_NAMED(FixedSource, TE::MonoBehaviour, "FixedSource", "UICoreTests", "UICoreTests.dll", ILayoutSource)
        public:
            void CalculateHorizontalSizes() override { Log().push_back("calc h " + Named(RefTo(this))); }
            void CalculateVerticalSizes() override { Log().push_back("calc v " + Named(RefTo(this))); }
            float get_minWidth() override { return minWidth; }
            float get_preferredWidth() override { return preferredWidth; }
            // Minus one stands for "no value": the query passes over it and looks at the other
            // sources.
            float get_flexibleWidth() override { return -1; }
            float get_minHeight() override { return minHeight; }
            float get_preferredHeight() override { return -1; }
            float get_flexibleHeight() override { return -1; }
            int32_t get_layoutPriority() override { return priority; }

            // All sizes start unset, so a test states only the values it is about, and a source
            // left alone has no influence on the queries.
            float minWidth = -1, preferredWidth = -1, minHeight = -1;
            int32_t priority = 0;
        };

        // A group: a source and a group driver; writes "apply h NAME".
        class RecordingGroup : public FixedSource, public ILayoutGroupDriver
        {
            // ILayoutDriver is listed beside ILayoutGroupDriver because the rebuild looks for
            // both: DriveSubtree fetches components by the first, the climb in MarkForRebuild by
            // the second.
            TARVO_CLASS_NAMED(RecordingGroup, FixedSource, "RecordingGroup", "UICoreTests", "UICoreTests.dll", ILayoutGroupDriver, ILayoutDriver)
        public:
            void ApplyHorizontalLayout() override { Log().push_back("apply h " + Named(RefTo(this))); }
            void ApplyVerticalLayout() override { Log().push_back("apply v " + Named(RefTo(this))); }
        };

        // Drives its own rect; writes "self h NAME".
        class RecordingFitter : public TE::MonoBehaviour, public ILayoutSelfDriver
        {
            // Not a layout source, so it appears in the apply walks only and writes no "calc"
            // line.
            TARVO_CLASS_NAMED(RecordingFitter, TE::MonoBehaviour, "RecordingFitter", "UICoreTests", "UICoreTests.dll", ILayoutSelfDriver, ILayoutDriver)
        public:
            void ApplyHorizontalLayout() override { Log().push_back("self h " + Named(RefTo(this))); }
            void ApplyVerticalLayout() override { Log().push_back("self v " + Named(RefTo(this))); }
        };

        // Shared base of the layout tests: registers the fixture components and gives short access
        // to rects and to the length of the registry's layout queue.
        class LayoutTest : public UICoreTest
        {
        protected:
            void SetUp() override
            {
                // The base setup runs first; the registration below builds on the environment it
                // prepares.
                UICoreTest::SetUp();
                // A function-local static is initialized once, so the classes are registered by
                // the first test and later tests only check the stored error count.
                static const int32_t s_Errors = [] {
                    ScriptRegistration r("UICoreTests.dll");
                    r.Class<FixedSource>("UICoreTests", "FixedSource");
                    r.Class<RecordingGroup>("UICoreTests", "RecordingGroup");
                    r.Class<RecordingFitter>("UICoreTests", "RecordingFitter");
                    // Each fixture class also gets a script object, after its registration.
                    MonoScript::CreateForClass(FixedSource::StaticClass());
                    MonoScript::CreateForClass(RecordingGroup::StaticClass());
                    MonoScript::CreateForClass(RecordingFitter::StaticClass());
                    return r.GetErrorCount();
                }();
                // Checked in every test, so a failed registration shows up in each of them and not
                // just in the first.
                EXPECT_EQ(0, s_Errors);
            }

            static Ref<TE::RectTransform> RectOf(const Ref<TE::GameObject>& o) { return As<TE::RectTransform>(o->get_transform()); }
            static int32_t LayoutQueueCount() { return CanvasRebuildRegistry::get_instance()->m_LayoutQueue->get_Count(); }
        };

        // Each row gives two sources on one object. Source b keeps priority 0, so priorityA alone
        // decides whether a outranks it or ties with it.
        TEST_F(LayoutTest, TheHighestPriorityWithAValueWinsThenTheLargestValue)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            const struct
            {
                // The preferred widths of the two sources; min is set on a alone, and preferred is
                // the expected answer.
                float a, b;
                int32_t priorityA;
                float min;
                float preferred;
            } cases[] = {
                { 50, 100, 1, -1, 50 },  // the higher priority wins with the smaller value
                { 30, 80, 0, -1, 80 },   // equal priorities: the larger
                { -1, 30, 0, -1, 30 },   // an unset value is no opinion
                { -1, -1, 0, -1, 0 },    // nobody: the default
                { 40, -1, 0, 60, 60 },   // preferred never below min
            };
            for (const auto& c : cases)
            {
                // A new object for each row, so sources of earlier rows cannot take part in the
                // query.
                Ref<TE::GameObject> element = MakeElement("Element", canvas->get_gameObject());
                Ref<FixedSource> a = element->AddComponent<FixedSource>();
                Ref<FixedSource> b = element->AddComponent<FixedSource>();
                a->preferredWidth = c.a;
                a->priority = c.priorityA;
                a->minWidth = c.min;
                b->preferredWidth = c.b;
                // In the last row a prefers 40 but has a min width of 60, so the answer is 60. In
                // the row before it nobody has a value and both widths fall back to 0.
                EXPECT_EQ(c.preferred, LayoutQueries::GetPreferredWidth(RectOf(element))) << c.a << " " << c.b;
            }
        }

        TEST_F(LayoutTest, ALayoutElementOverridesUntilDisabledAndAxisTwoIsTheHeight)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::GameObject> element = MakeElement("Element", canvas->get_gameObject());
            // This source has priority 0. The 50 below can beat its 100 only if the layout element
            // ranks higher, since a tie would give the larger value.
            element->AddComponent<FixedSource>()->preferredWidth = 100;
            Ref<LayoutElement> layout = element->AddComponent<LayoutElement>();
            layout->set_preferredWidth(50);
            layout->set_minHeight(12);
            EXPECT_EQ(50, LayoutQueries::GetPreferredWidth(RectOf(element)));
            // Axis 2 is neither 0 nor 1 and is still answered with the height; 12 was set as min
            // height only.
            EXPECT_EQ(12, LayoutQueries::GetMinSize(RectOf(element), 2));
            // Disabling the element takes it out of the query, and the 100 of the remaining source
            // shows again.
            layout->set_enabled(false);
            EXPECT_EQ(100, LayoutQueries::GetPreferredWidth(RectOf(element)));
            EXPECT_EQ(0, LayoutQueries::GetPreferredWidth(nullptr)) << "no rect";
        }

        TEST_F(LayoutTest, AChangeUnderNestedGroupsQueuesOneTaskForTheOuterGroup)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::GameObject> outer = MakeElement("Outer", canvas->get_gameObject());
            Ref<TE::GameObject> inner = MakeElement("Inner", outer);
            Ref<TE::GameObject> leaf = MakeElement("Leaf", inner);
            outer->AddComponent<RecordingGroup>();
            inner->AddComponent<RecordingGroup>();
            Ref<TE::GameObject> alone = MakeElement("Alone", canvas->get_gameObject());
            // Runs off whatever building the hierarchy has queued, so the counts below come from
            // the marks alone.
            TakeRegistryPass();

            // The canvas has no group and Alone no driver, so there is neither a climb nor a task.
            LayoutRebuildTask::MarkForRebuild(RectOf(alone));
            EXPECT_EQ(0, LayoutQueueCount()) << "no driver and no group above";
            LayoutRebuildTask::MarkForRebuild(RectOf(leaf));
            // The second mark climbs to the same root, and its task is refused as equal to the
            // queued one.
            LayoutRebuildTask::MarkForRebuild(RectOf(leaf));
            // An assertion that ends the test on failure, because the next line reads item 0 of
            // the queue.
            ASSERT_EQ(1, LayoutQueueCount());
            // The reference is kept past the pass below, so the test can look at the same task
            // after it has been returned to the pool.
            Ref<ICanvasRebuildable> task = CanvasRebuildRegistry::get_instance()->m_LayoutQueue->get_Item(0);
            EXPECT_EQ(RectOf(outer)->GetInstanceID(), task->get_transform()->GetInstanceID());
            EXPECT_EQ("(Layout Rebuilder for) Outer (TarvoEngine.RectTransform)", std::string(ObjectToString(task)->ToUTF8().c_str()));
            // The pass completes the task; LayoutComplete releases it and thereby clears its root.
            TakeRegistryPass();
            EXPECT_EQ("(Layout Rebuilder for) ", std::string(ObjectToString(task)->ToUTF8().c_str())) << "back in the pool, without a root";
        }

        // Root has a group and a self driver, Child a source, Off a disabled element and Closed a
        // disabled group above the source Deep. The expected log covers all four walks of the
        // pass.
        TEST_F(LayoutTest, ARebuildCalculatesChildrenFirstAndAppliesSelfDriversFirstHorizontallyThenVertically)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::GameObject> root = MakeElement("Root", canvas->get_gameObject());
            Ref<TE::GameObject> child = MakeElement("Child", root);
            root->AddComponent<RecordingGroup>();
            root->AddComponent<RecordingFitter>();
            child->AddComponent<FixedSource>();
            // Off has neither an enabled source nor a group, so the calculation ends there.
            Ref<LayoutElement> off = MakeElement("Off", root)->AddComponent<LayoutElement>();
            off->set_enabled(false);
            // A disabled group still opens its subtree to the calculation.
            Ref<TE::GameObject> closed = MakeElement("Closed", root);
            // The disabled group writes no line of its own in any walk, and with no enabled driver
            // on Closed the apply walks stop there too.
            closed->AddComponent<RecordingGroup>()->set_enabled(false);
            MakeElement("Deep", closed)->AddComponent<FixedSource>();
            // Drops what was logged while the objects were set up.
            Log().clear();
            // Runs the pass directly, so the log does not depend on what is queued in the
            // registry.
            LayoutRebuildTask::RebuildImmediately(RectOf(root));
            // "self h Root" comes before "apply h Root" although the group was added first, which
            // shows that the order follows the kind of driver. Child and Deep come before Root in
            // both calculations, and no vertical line appears before the last horizontal one.
            EXPECT_EQ((std::vector<std::string>{ "calc h Child", "calc h Deep", "calc h Root", "self h Root", "apply h Root", "calc v Child", "calc v Deep",
                          "calc v Root", "self v Root", "apply v Root" }),
                TakeLog());
        }
    }
}
