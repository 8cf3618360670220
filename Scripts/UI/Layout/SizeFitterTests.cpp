// The size fitters: the content fitter's preferred and min sizes inside the
// rebuild, the aspect fitter's fit and envelope of the parent, a width
// driving the height again after a change, and a zero ratio.
#include "Scripts/UI/Core/UICoreTestSupport.h"
#include "Scripts/UI/Layout/LayoutElement.h"
#include "Scripts/UI/Layout/LayoutRebuildTask.h"
#include "Scripts/UI/Layout/SizeFitters.h"

namespace UICoreTests
{
    namespace
    {
        // Tests both size fitters through the rects they leave behind. The content fitter changes
        // a size only once a rebuild runs, through the registry pass or RebuildImmediately, while
        // the aspect fitter's result is read straight after a setter or a size change. Each test
        // makes its own canvas and elements, so none builds on the rects of another.
        class SizeFitterTest : public UICoreTest
        {
        protected:
            static Ref<TE::RectTransform> RectOf(const Ref<TE::GameObject>& o) { return As<TE::RectTransform>(o->get_transform()); }
            // Reads the rect's real size, which differs from the size delta once the anchors are
            // stretched, as in the parent modes.
            static TE::Vector2 SizeOf(const Ref<TE::GameObject>& o) { return RectOf(o)->get_rect().get_size(); }
        };

        // The vertical fit keeps its Unconstrained default, so FitAxis returns early for the
        // height and 30 stays, while the width goes from 50 to the element's preferred 120.
        TEST_F(SizeFitterTest, TheContentFitterTakesItsSourcesSizesInsideTheRebuild)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::GameObject> label = MakeElement("Label", canvas->get_gameObject(), 50, 30);
            label->AddComponent<LayoutElement>()->set_preferredWidth(120);
            Ref<ContentSizeFitter> fitter = label->AddComponent<ContentSizeFitter>();
            fitter->set_horizontalFit(FitMode::PreferredSize);
            EXPECT_EQ(TE::Vector2(50, 30), SizeOf(label)) << "nothing before the rebuild";
            TakeRegistryPass();
            EXPECT_EQ(TE::Vector2(120, 30), SizeOf(label)) << "the height is unconstrained";

            // This object has a fitter but no layout element, so both min sizes come out as 0 and
            // the rect collapses.
            Ref<TE::GameObject> empty = MakeElement("Empty", canvas->get_gameObject(), 50, 30);
            Ref<ContentSizeFitter> minimal = empty->AddComponent<ContentSizeFitter>();
            minimal->set_horizontalFit(FitMode::MinSize);
            minimal->set_verticalFit(FitMode::MinSize);
            LayoutRebuildTask::RebuildImmediately(RectOf(empty));
            EXPECT_EQ(TE::Vector2(0, 0), SizeOf(empty)) << "no sources";
        }

        // At ratio 2 in a 400 x 300 parent, full width gives 400 x 200, which fits, and full
        // height gives 600 x 300, which covers. The anchors are stretched, so the size delta is
        // the difference from the parent: 200 - 300 = -100 in height, or 600 - 400 = 200 in width.
        TEST_F(SizeFitterTest, TheAspectFitterFitsOrEnvelopsItsParent)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            const struct
            {
                AspectMode mode;
                TE::Vector2 size;
                TE::Vector2 sizeDelta;
            } cases[] = { { AspectMode::FitInParent, TE::Vector2(400, 200), TE::Vector2(0, -100) },
                { AspectMode::EnvelopeParent, TE::Vector2(600, 300), TE::Vector2(200, 0) } };
            for (const auto& c : cases)
            {
                // A new parent and child for each case, so no anchors or sizes carry over from the
                // other mode.
                Ref<TE::GameObject> parent = MakeElement("Parent", canvas->get_gameObject(), 400, 300);
                Ref<TE::GameObject> child = MakeElement("Child", parent, 10, 10);
                Ref<AspectRatioFitter> fitter = child->AddComponent<AspectRatioFitter>();
                // The mode is still None here, so this leaves the rect alone and the mode setter
                // below does the fitting.
                fitter->set_aspectRatio(2);
                fitter->set_aspectMode(c.mode);
                EXPECT_EQ(c.size, SizeOf(child)) << int32_t(c.mode);
                EXPECT_EQ(c.sizeDelta, RectOf(child)->get_sizeDelta()) << int32_t(c.mode);
                EXPECT_EQ(TE::Vector2(0, 0), RectOf(child)->get_anchoredPosition());
            }
        }

        // The height follows as width / ratio: 300 / 1.5 = 200, then 600 / 1.5 = 400.
        TEST_F(SizeFitterTest, AWidthDrivesTheHeightAgainAfterAChangeAndAZeroRatioLeavesTheRect)
        {
            Ref<TE::Canvas> canvas = MakeCanvas("Canvas");
            Ref<TE::GameObject> element = MakeElement("Element", canvas->get_gameObject(), 300, 10);
            Ref<AspectRatioFitter> fitter = element->AddComponent<AspectRatioFitter>();
            fitter->set_aspectRatio(1.5f);
            fitter->set_aspectMode(AspectMode::WidthControlsHeight);
            EXPECT_EQ(TE::Vector2(300, 200), SizeOf(element));
            // Nothing calls the fitter here: it has to react through
            // OnRectTransformDimensionsChange.
            RectOf(element)->set_sizeDelta(TE::Vector2(600, 200));
            EXPECT_EQ(TE::Vector2(600, 400), SizeOf(element)) << "the dimension change applied the ratio again";
            // UpdateRect now returns before it looks at the mode, so the 400 set next stays.
            // Dividing 90 by 0 would give an infinite height.
            fitter->set_aspectRatio(0);
            RectOf(element)->set_sizeDelta(TE::Vector2(90, 400));
            EXPECT_EQ(TE::Vector2(90, 400), SizeOf(element)) << "a zero ratio leaves the rect as it is";
        }
    }
}
