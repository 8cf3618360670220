/*
 * Keeps per-finger touch state and hands out the objects that hold it. A pool fills its free list
 * up front, FindOrTake moves a point from there to the in-use list under a finger id, and
 * SetFromTouch then refreshes that point from an engine touch. Points leave the in-use list
 * through DropEnded, which does not put them back on the free list; Release is what does that.
 */
#include "Scripts/Game/Controls/TouchPoint.h"

#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Scripts/Engine/Math/Mathf.h"

namespace TarvoGame
{
    namespace TE = TarvoEngine;

    // The maximum pressure becomes 1 while the pressure becomes 0, so get_PressureFraction gives
    // its lower bound, 0.001, on a cleared point.
    void TouchPoint::Clear()
    {
        fingerId = NoFinger;
        phase = kEnded;
        tapCount = 0;
        position = positionDelta = previousPosition = TE::Vector2();
        timeDelta = 0;
        updateTick = 0;
        kind = 0;
        altitudeAngle = azimuthAngle = 0;
        maximumPressure = 1.0f;
        pressure = radius = radiusVariance = 0;
    }

    float TouchPoint::get_PressureFraction() const
    {
        // A screen that reports no maximum (0) would divide by zero.
        const float fraction = maximumPressure > 0 ? pressure / maximumPressure : 0.0f;
        // Pressure 2 of maximum 4 gives 0.5; pressure 0, or a maximum of 0, gives 0.001.
        return TE::Mathf::Clamp(fraction, 0.001f, 1.0f);
    }

    void TouchPoint::SetFromTouch(const TE::Touch& touch, uint64_t tick, float dt, float screenWidth)
    {
        phase = int32_t(touch.get_phase());
        // Folding the two phases together means a held finger has one phase to test for, whether
        // or not it moved.
        if (phase == int32_t(TE::TouchPhase::Stationary))
            phase = int32_t(TE::TouchPhase::Moved);
        tapCount = touch.get_tapCount();
        altitudeAngle = touch.get_altitudeAngle();
        azimuthAngle = touch.get_azimuthAngle();
        maximumPressure = touch.get_maximumPossiblePressure();
        pressure = touch.get_pressure();
        radius = touch.get_radius();
        radiusVariance = touch.get_radiusVariance();
        TE::Vector2 now = touch.get_position();
        // With a width of 1920, x = -100 becomes 1820. The width is added once, so an x below
        // -1920 would stay negative.
        if (now.x < 0)
            now.x += screenWidth;
        // Positions left from an earlier touch must not count as movement, so a beginning touch
        // starts its history at its own position.
        if (phase == int32_t(TE::TouchPhase::Began))
        {
            positionDelta = TE::Vector2();
            previousPosition = now;
        }
        else
        {
            positionDelta = now - previousPosition;
            previousPosition = position;
        }
        position = now;
        timeDelta = dt;
        updateTick = tick;
    }

    void TouchPointPool::Ctor(int32_t capacity)
    {
        freePoints = New<List<Ref<TouchPoint>>>(capacity);
        for (int32_t i = 0; i < capacity; ++i)
            freePoints->Add(New<TouchPoint>());
        inUse = New<List<Ref<TouchPoint>>>(capacity);
    }

    Ref<TouchPoint> TouchPointPool::Find(int32_t fingerId) const
    {
        for (const Ref<TouchPoint>& point : inUse)
            if (point->fingerId == fingerId)
                return point;
        return Ref<TouchPoint>();
    }

    Ref<TouchPoint> TouchPointPool::FindOrTake(int32_t fingerId)
    {
        if (Ref<TouchPoint> found = Find(fingerId))
            return found;
        Ref<TouchPoint> point;
        const int32_t freeCount = freePoints->get_Count();
        if (freeCount > 0)
        {
            // Taking the last entry means RemoveAt has no later entries to shift.
            point = freePoints->get_Item(freeCount - 1);
            freePoints->RemoveAt(freeCount - 1);
        }
        else
        {
            // The constructor's capacity is no limit: the pool grows when more fingers are down
            // than it has free points.
            point = New<TouchPoint>();
        }
        point->fingerId = fingerId;
        // A point taken here still has the ended phase, so SetFromTouch or a direct phase write
        // must come before the next DropEnded, or the point is dropped.
        inUse->Add(point);
        return point;
    }

    void TouchPointPool::DropEnded()
    {
        // Walking backwards keeps the indexes still to visit valid, because RemoveAt shifts only
        // entries already checked.
        for (int32_t i = inUse->get_Count() - 1; i >= 0; --i)
            if (inUse->get_Item(i)->phase == TouchPoint::kEnded)
                inUse->RemoveAt(i);
    }

    // Does not touch the in-use list, so the point should already be out of it. Release a point
    // once: a second entry in the free list would let two fingers share it.
    void TouchPointPool::Release(const Ref<TouchPoint>& point)
    {
        point->Clear();
        freePoints->Add(point);
    }
}
