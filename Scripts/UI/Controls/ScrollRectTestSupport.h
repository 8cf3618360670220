#pragma once
// The scroll rect's tests: a 200 × 200 scroll rect on a canvas (its own
// rect is the view unless a viewport is made) holding a content anchored
// and pivoted at its top left, and drags between screen points.
#include "Scripts/UI/Controls/ScrollRect.h"
#include "Scripts/UI/Controls/Scrollbar.h"
#include "Scripts/UI/Controls/ValueControlTestSupport.h"

namespace UICoreTests
{
    class ScrollRectTest : public ValueControlTest
    {
    protected:
        static constexpr float kView = 200;

        // configure runs before the scroll rect is enabled.
        template<class Configure>
        Ref<ScrollRect> MakeScroll(TE::Vector2 contentSize, Configure configure)
        {
            Ref<TE::GameObject> object = MakeElement("Scroll", s_ControlCanvas.Get(), kView, kView);
            object->SetActive(false);
            Ref<ScrollRect> scroll = object->AddComponent<ScrollRect>();
            Ref<TE::RectTransform> content = As<TE::RectTransform>(MakeElement("Content", object, contentSize.x, contentSize.y)->get_transform());
            content->set_anchorMin(TE::Vector2(0, 1));
            content->set_anchorMax(TE::Vector2(0, 1));
            content->set_pivot(TE::Vector2(0, 1));
            content->set_anchoredPosition(TE::Vector2(0, 0));
            scroll->m_Content = content;
            configure(scroll);
            object->SetActive(true);
            return scroll;
        }

        Ref<ScrollRect> MakeScroll(TE::Vector2 contentSize)
        {
            return MakeScroll(contentSize, [](const Ref<ScrollRect>&) {});
        }

        // A left-button drag from the view's centre moved by (dx, dy).
        static void Drag(const Ref<ScrollRect>& scroll, float dx, float dy, bool release)
        {
            Ref<TE::RectTransform> view = scroll->get_viewRect();
            const TE::Vector2 start = ScreenAt(view, 0.5f, 0.5f);
            Ref<PointerEventInfo> pointer = PointerAt(start);
            scroll->OnInitializePotentialDrag(pointer);
            scroll->OnBeginDrag(pointer);
            pointer->position = start + TE::Vector2(dx, dy);
            scroll->OnDrag(pointer);
            if (release)
                scroll->OnEndDrag(pointer);
        }

        static float ContentY(const Ref<ScrollRect>& scroll) { return scroll->m_Content->get_anchoredPosition().y; }
    };
}
