#pragma once
// "TarvoGame.ScreenControl": the base of every on-screen control under the
// touch-control hub: the life cycle (visuals built once the hub is set up,
// relayout on screen changes, device values written and committed in the
// kit's phases, touch-point events), the anchor-and-offset placement and
// the operations that turn a control's value into the touch device's stick
// and button controls.
#include <cstdint>
#include "Platform/ScriptRuntime/Ref.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Rect.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/Controls/ControlEnums.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class TouchPoint;

    // Stores a setting that differs and marks its owner dirty.
    template<class T>
    void StoreSetting(T& field, const T& value, bool& dirty)
    {
        if (field == value)
            return;
        field = value;
        dirty = true;
    }

    // Rectangles compare by the engine's rule.
    inline void StoreSetting(TarvoEngine::Rect& field, const TarvoEngine::Rect& value, bool& dirty)
    {
        if (TarvoEngine::Rect::op_Equality(field, value))
            return;
        field = value;
        dirty = true;
    }

    class ScreenControl : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(ScreenControl, TarvoEngine::MonoBehaviour, "ScreenControl", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void OnEnable();
        void OnDisable();
        void OnDrawGizmos();
        void OnDrawGizmosSelected();
        // Builds the visuals and lays them out, when the control is enabled.
        void SetUp();

        virtual void BuildVisuals() {}
        virtual void RemoveVisuals() {}
        virtual void Relayout() {}
        virtual void WriteDeviceState(uint64_t /*tick*/, float /*dt*/) {}
        virtual void CommitDeviceState(uint64_t /*tick*/, float /*dt*/) {}
        virtual void OnPointDown(const Ref<TouchPoint>& /*point*/) {}
        virtual void OnPointMove(const Ref<TouchPoint>& /*point*/) {}
        virtual void OnPointUp(const Ref<TouchPoint>& /*point*/) {}
        virtual void DrawOutline() {}

        // Lets go of the held point as its touch ending would.
        void ReleaseHeldPoint(Ref<TouchPoint>& point);
        // Lays the control out again when a setting changed; false when
        // nothing had.
        bool RelayoutWhenDirty(bool& dirty);

        // The view point of the anchor (bottom-left for an unknown one).
        static TarvoEngine::Vector2 AnchorPoint(ScreenAnchor anchor);
        static TarvoEngine::Vector3 AnchorOffsetToWorld(ScreenAnchor anchor, TarvoEngine::Vector2 offset, LayoutUnits units, bool keepAspect);
        // The vector turned to the nearest of count directions (up first),
        // keeping its length; count 0 leaves it.
        static TarvoEngine::Vector3 SnapDirection(int32_t count, TarvoEngine::Vector2 v);
        // 0 below inner, unit length at or past outer, scaled between.
        static TarvoEngine::Vector2 CircularDeadZone(TarvoEngine::Vector2 v, float inner, float outer);
        static void SendStickValue(StickTarget target, TarvoEngine::Vector2 value, float inner, float outer, uint64_t tick, float dt);
        static void SendRawStickValue(StickTarget target, TarvoEngine::Vector2 value, uint64_t tick, float dt);
        static void CommitStickControls(StickTarget target, uint64_t tick);
        static void SendButtonValue(int32_t id, float value, uint64_t tick, float dt);
        static void SendButtonState(int32_t id, bool pressed, uint64_t tick, float dt);
        static void CommitButtonControl(int32_t id, uint64_t tick);
        // The area's edges as gizmo lines at depth z, in the gizmos' colour.
        static void DrawAreaOutline(TarvoEngine::Rect area, float z);

    private:
        void DrawOutlineFor(bool selected);
    };
}
