#pragma once
// "TarvoGame.ScreenStick": the analog stick of the touch controls, a ring
// and a knob. A finger landing in its touch area (or on the ring) takes
// hold; the knob follows it within the travel, and the knob's offset over
// the travel, through a circular dead zone, is the value of the left stick,
// the right one or both. On release the value is zero at once and the
// sprites glide home.
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/NativeValues/AnimationCurve.h"
#include "Scripts/Game/Controls/ControlSprite.h"
#include "Scripts/Game/Controls/ScreenControl.h"

namespace TarvoGame
{
    class ScreenStick : public ScreenControl
    {
        TARVO_CLASS_NAMED(ScreenStick, ScreenControl, "ScreenStick", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor();
        void Update();

        void BuildVisuals() override;
        void RemoveVisuals() override;
        void Relayout() override;
        void WriteDeviceState(uint64_t tick, float dt) override;
        void CommitDeviceState(uint64_t tick, float dt) override;
        void OnPointDown(const Ref<TouchPoint>& point) override;
        void OnPointMove(const Ref<TouchPoint>& point) override;
        void OnPointUp(const Ref<TouchPoint>& point) override;
        void DrawOutline() override;

        void set_Anchor(ScreenAnchor value);
        void set_Offset(TarvoEngine::Vector2 value);
        void set_OffsetUnits(LayoutUnits value);
        void set_TouchArea(TarvoEngine::Rect value);
        void set_AreaUnits(LayoutUnits value);
        TarvoEngine::Vector3 get_RingPosition();
        void set_RingPosition(TarvoEngine::Vector3 position);
        TarvoEngine::Vector3 get_KnobPosition();
        void set_KnobPosition(TarvoEngine::Vector3 position);
        bool get_Held() const { return bool(heldPoint); }
        TarvoEngine::Vector3 get_Value() const { return value; }

        ScreenAnchor anchor = ScreenAnchor::BottomLeft;
        LayoutUnits offsetUnits = LayoutUnits::Percent;
        TarvoEngine::Vector2 offset = TarvoEngine::Vector2(20, 20);
        LayoutUnits areaUnits = LayoutUnits::Percent;
        TarvoEngine::Rect touchArea = TarvoEngine::Rect(0, 0, 50, 100);
        StickTarget stickTarget = StickTarget::LeftStick;
        int32_t snapCount = 0;
        AxisLock axisLock = AxisLock::None;
        float innerDeadZone = 0.1f;
        float outerDeadZone = 0.9f;
        Ref<TarvoEngine::AnimationCurve> responseCurve;
        bool dragRing = false;
        DragAxis dragAxis = DragAxis::Both;
        bool centreOnTouch = true;
        bool returnWhenReleased = true;
        float returnTime = 0.1f;
        Ref<ControlSprite> ring;
        Ref<ControlSprite> knob;
        float knobTravel = 7.5f;
        Ref<String> ringName;
        Ref<String> knobName;

        TarvoEngine::Vector3 restPosition;
        TarvoEngine::Vector3 origin;
        TarvoEngine::Vector3 knobTarget;
        float ringReturnSpeed = 0;
        float knobReturnSpeed = 0;
        TarvoEngine::Rect worldTouchArea;
        float worldKnobTravel = 0;
        TarvoEngine::Vector3 value;
        Ref<TouchPoint> heldPoint;
        bool dirty = false;

    private:
        void Glide();
    };
}
