#pragma once
// "TarvoGame.ScreenSwipeArea": an invisible area where a swipe becomes a
// direction: a unit vector sent to a stick and a one-shot press of the
// control of the swipe's direction (up, down, left, right), or of the tap
// control when the finger lifts near where it came down. A direction press
// lasts one kit update; within one gesture the same direction never fires
// twice in a row, and with one swipe per touch a gesture fires once.
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Game/Controls/ScreenControl.h"

namespace TarvoGame
{
    class ScreenSwipeArea : public ScreenControl
    {
        TARVO_CLASS_NAMED(ScreenSwipeArea, ScreenControl, "ScreenSwipeArea", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        void RemoveVisuals() override;
        void Relayout() override;
        void WriteDeviceState(uint64_t tick, float dt) override;
        void CommitDeviceState(uint64_t tick, float dt) override;
        void OnPointDown(const Ref<TouchPoint>& point) override;
        void OnPointMove(const Ref<TouchPoint>& point) override;
        void OnPointUp(const Ref<TouchPoint>& point) override;
        void DrawOutline() override;

        void set_AreaUnits(LayoutUnits value) { StoreSetting(areaUnits, value, dirty); }
        void set_TouchArea(TarvoEngine::Rect value) { StoreSetting(touchArea, value, dirty); }
        // The control of a vector's direction, to the nearest of the four
        // axes; 0 for a zero vector.
        int32_t DirectionControl(TarvoEngine::Vector3 v) const;

        LayoutUnits areaUnits = LayoutUnits::Percent;
        TarvoEngine::Rect touchArea = TarvoEngine::Rect(25, 25, 50, 50);
        float sensitivity = 0.1f;
        bool oneSwipePerTouch = false;
        StickTarget stickTarget = StickTarget::None;
        int32_t snapCount = 0;
        int32_t upControl = 0;
        int32_t downControl = 0;
        int32_t leftControl = 0;
        int32_t rightControl = 0;
        int32_t tapControl = 0;

        TarvoEngine::Rect worldTouchArea;
        TarvoEngine::Vector3 swipeVector;
        bool vectorSet = false;
        TarvoEngine::Vector3 startPosition;
        TarvoEngine::Vector3 lastPosition;
        Ref<TouchPoint> heldPoint;
        bool fire = false;
        int32_t nextControl = 0;
        int32_t lastControl = 0;
        bool dirty = false;
    };
}
