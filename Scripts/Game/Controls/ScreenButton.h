#pragma once
// "TarvoGame.ScreenButton": one sprite driving one control of the touch
// device: pressed while a finger holds it; with slide on, also while any
// finger is over it; with release on exit, let go when the holding finger
// leaves it; with use pressure, the finger's pressure is its value.
#include "Scripts/Game/Controls/ControlSprite.h"
#include "Scripts/Game/Controls/ScreenControl.h"

namespace TarvoGame
{
    class ScreenButton : public ScreenControl
    {
        TARVO_CLASS_NAMED(ScreenButton, ScreenControl, "ScreenButton", GameTexts::kGameNamespace, KitTexts::kGameImage)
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

        void set_Anchor(ScreenAnchor value) { StoreSetting(anchor, value, dirty); }
        void set_Offset(TarvoEngine::Vector2 value) { StoreSetting(offset, value, dirty); }
        void set_OffsetUnits(LayoutUnits value) { StoreSetting(offsetUnits, value, dirty); }
        bool get_Pressed() const { return pressed; }
        void set_Pressed(bool value);
        TarvoEngine::Vector3 get_ButtonPosition();
        void set_ButtonPosition(TarvoEngine::Vector3 position);

        ScreenAnchor anchor = ScreenAnchor::BottomRight;
        LayoutUnits offsetUnits = LayoutUnits::Percent;
        TarvoEngine::Vector2 offset = TarvoEngine::Vector2(-10, 10);
        bool keepAspect = true;
        int32_t targetControl = 19;
        bool slideOn = true;
        bool releaseOnExit = false;
        bool usePressure = false;
        Ref<ControlSprite> button;
        Ref<String> buttonName;

        bool pressed = false;
        Ref<TouchPoint> heldPoint;
        bool dirty = false;
    };
}
