#pragma once
// "TarvoGame.ScreenTrackArea": an invisible area where a finger's movement
// becomes raw stick deltas (in view coordinates × 100, times the scale, each
// kit update the movement since the one before) and a short, small touch a
// tap press of one kit update.
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Game/Controls/ScreenControl.h"

namespace TarvoGame
{
    class ScreenTrackArea : public ScreenControl
    {
        TARVO_CLASS_NAMED(ScreenTrackArea, ScreenControl, "ScreenTrackArea", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        void BuildVisuals() override { Relayout(); }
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

        LayoutUnits areaUnits = LayoutUnits::Percent;
        TarvoEngine::Rect touchArea = TarvoEngine::Rect(25, 25, 50, 50);
        StickTarget stickTarget = StickTarget::LeftStick;
        float scale = 1.0f;
        int32_t tapControl = 0;
        float maximumTapTime = 0.5f;
        float maximumTapMovement = 1.0f;

        TarvoEngine::Rect worldTouchArea;
        TarvoEngine::Vector3 lastPosition;
        TarvoEngine::Vector3 currentPosition;
        Ref<TouchPoint> heldPoint;
        bool dirty = false;
        bool fireTap = false;
        float startTime = 0.0f;
        TarvoEngine::Vector3 startPosition;
    };
}
