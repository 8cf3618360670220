#pragma once
// "TarvoGame.TouchPoint": one finger on the screen, kept from frame to frame
// so that a control can hold the same point for a whole gesture, and
// "TarvoGame.TouchPointPool": the points in use, keyed by finger id, and the
// free ones.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/Input/Touch.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class TouchPoint : public ScriptObject
    {
        TARVO_CLASS_NAMED(TouchPoint, ScriptObject, "TouchPoint", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // The finger id of a free point and of the mouse point.
        static constexpr int32_t NoFinger = -1;
        static constexpr int32_t MouseFinger = -2;
        static constexpr int32_t kEnded = int32_t(TarvoEngine::TouchPhase::Ended);

        // Back to a new point's state, but with a full maximum pressure.
        void Clear();
        // Pressure over maximum pressure, in [0.001, 1]: a finger that is
        // down always counts as pressing.
        float get_PressureFraction() const;
        // Takes the engine touch of this frame. A negative x is wrapped by
        // the screen width; a stationary touch is stored as a move; a touch
        // that begins has no delta. The finger id is the pool's.
        void SetFromTouch(const TarvoEngine::Touch& touch, uint64_t tick, float dt, float screenWidth);

        int32_t fingerId = NoFinger;
        int32_t phase = kEnded;
        int32_t tapCount = 0;
        TarvoEngine::Vector2 position;
        TarvoEngine::Vector2 positionDelta;
        TarvoEngine::Vector2 previousPosition;
        float timeDelta = 0;
        uint64_t updateTick = 0;
        int32_t kind = 0;
        float altitudeAngle = 0;
        float azimuthAngle = 0;
        float maximumPressure = 0;
        float pressure = 0;
        float radius = 0;
        float radiusVariance = 0;
    };

    class TouchPointPool : public ScriptObject
    {
        TARVO_CLASS_NAMED(TouchPointPool, ScriptObject, "TouchPointPool", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // capacity points made up front.
        void Ctor(int32_t capacity);

        // The point in use for the finger, else a free point (a new one when
        // none is left) given to it.
        Ref<TouchPoint> FindOrTake(int32_t fingerId);
        // Null when no point in use has the finger.
        Ref<TouchPoint> Find(int32_t fingerId) const;
        // Ended points leave the in-use list for good: a control may still
        // hold one, so they are not reused.
        void DropEnded();
        void Release(const Ref<TouchPoint>& point);

        const Ref<List<Ref<TouchPoint>>>& get_InUse() const { return inUse; }
        int32_t get_FreeCount() const { return freePoints->get_Count(); }

        Ref<List<Ref<TouchPoint>>> inUse;
        Ref<List<Ref<TouchPoint>>> freePoints;
    };
}
