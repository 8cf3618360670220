#pragma once
// The slider's and the scrollbar's tests: a canvas, elements stretched over
// their parents, the screen point of a point in a rect (an overlay canvas
// without a camera meets the screen in the world x-y plane), pointer and
// move events, and a recorder of the float values a control raises.
#include <vector>
#include "Scripts/UI/Core/UICoreTestSupport.h"

namespace UICoreTests
{
    inline std::vector<float>& RaisedValues()
    {
        static std::vector<float> s_Values;
        return s_Values;
    }

    class ValueRecorder : public ScriptObject
    {
        TARVO_CLASS_NAMED(ValueRecorder, ScriptObject, "ValueRecorder", "ValueControlTests", "ValueControlTests.dll")
    public:
        void Heard(float value) { RaisedValues().push_back(value); }
    };

    class ValueControlTest : public UICoreTest
    {
    protected:
        void SetUp() override
        {
            UICoreTest::SetUp();
            static const int32_t s_Errors = [] {
                ScriptRegistration r("ValueControlTests.dll");
                r.Class<ValueRecorder>("ValueControlTests", "ValueRecorder").TARVO_METHOD(ValueRecorder, Heard);
                return r.GetErrorCount();
            }();
            ASSERT_EQ(0, s_Errors);
            RaisedValues().clear();
            s_ControlCanvas = MakeCanvas("Canvas")->get_gameObject();
        }

        static Ref<TE::Events::TarvoAction<float>> Recorder() { return TE::Events::TarvoAction<float>::Bind<&ValueRecorder::Heard>(New<ValueRecorder>()); }

        // A child covering its parent less the given size on each axis.
        Ref<TE::RectTransform> Stretched(const char* name, const Ref<TE::GameObject>& parent, TE::Vector2 sizeDelta = TE::Vector2(0, 0))
        {
            Ref<TE::RectTransform> rect = As<TE::RectTransform>(MakeElement(name, parent)->get_transform());
            rect->set_anchorMin(TE::Vector2(0, 0));
            rect->set_anchorMax(TE::Vector2(1, 1));
            rect->set_sizeDelta(sizeDelta);
            return rect;
        }

        // The screen point over the fraction (fx, fy) of the rect.
        static TE::Vector2 ScreenAt(const Ref<TE::RectTransform>& rect, float fx, float fy)
        {
            const TE::Rect r = rect->get_rect();
            const TE::Vector3 world = rect->TransformPoint(TE::Vector3(r.get_x() + r.get_width() * fx, r.get_y() + r.get_height() * fy, 0));
            return TE::Vector2(world.x, world.y);
        }

        static Ref<PointerEventInfo> PointerAt(TE::Vector2 screen)
        {
            Ref<PointerEventInfo> pointer = New<PointerEventInfo>(Ref<EventSystem>());
            pointer->position = screen;
            return pointer;
        }

        static Ref<AxisEventInfo> Move(MoveDirection direction)
        {
            Ref<AxisEventInfo> move = New<AxisEventInfo>(Ref<EventSystem>());
            move->moveDir = direction;
            return move;
        }

        static inline StaticRef<TE::GameObject> s_ControlCanvas;
    };
}
