/*
 * Defines a plain value whose fields sit at the same offsets as those of TouchRecord, so a
 * record's bytes can be taken over without converting field by field. The getters only hand back
 * what was copied in, and the static_assert at the end holds both layouts together at compile
 * time. Adding, resizing or moving a field here needs the same change in TouchRecord.
 */
#pragma once
// "TarvoEngine.Touch": one finger on the screen this frame, copied whole
// from the host's touch record.
#include <cstddef>
#include <cstdint>
#include "Platform/Host/InputSource.h"
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector2.h"

namespace TarvoEngine
{
    // The numbers arrive unconverted in the record's phase field, so they must not be renumbered
    // here alone.
    enum class TouchPhase : int32_t
    {
        Began = 0,
        Moved = 1,
        Stationary = 2,
        Ended = 3,
        Canceled = 4
    };

    enum class TouchType : int32_t
    {
        Direct = 0,
        Indirect = 1,
        Stylus = 2
    };

    struct Touch
    {
        TARVO_STRUCT_NAMED(Touch, "Touch", "TarvoEngine", kEngineImage)
        int32_t m_FingerId = 0;
        Vector2 m_Position;
        // This field, m_PositionDelta and m_TimeDelta have no getter here, but they must keep
        // their place in the layout.
        Vector2 m_RawPosition;
        Vector2 m_PositionDelta;
        float m_TimeDelta = 0;
        int32_t m_TapCount = 0;
        // A default Touch reads as finger 0, Began and Direct, so these values alone do not show
        // that a real touch was copied in.
        TouchPhase m_Phase = TouchPhase::Began;
        TouchType m_Type = TouchType::Direct;
        float m_Pressure = 0;
        float m_maximumPossiblePressure = 0;
        float m_Radius = 0;
        float m_RadiusVariance = 0;
        float m_AltitudeAngle = 0;
        float m_AzimuthAngle = 0;

        int32_t get_fingerId() const { return m_FingerId; }
        Vector2 get_position() const { return m_Position; }
        int32_t get_tapCount() const { return m_TapCount; }
        TouchPhase get_phase() const { return m_Phase; }
        TouchType get_type() const { return m_Type; }
        float get_pressure() const { return m_Pressure; }
        float get_maximumPossiblePressure() const { return m_maximumPossiblePressure; }
        float get_radius() const { return m_Radius; }
        float get_radiusVariance() const { return m_RadiusVariance; }
        float get_altitudeAngle() const { return m_AltitudeAngle; }
        float get_azimuthAngle() const { return m_AzimuthAngle; }
    };
    // Compares the total size and each field's offset, not the field types. A float turned into an
    // int32_t in the same place would still pass, so types have to be matched by hand.
    static_assert(sizeof(Touch) == sizeof(TouchRecord) && offsetof(Touch, m_FingerId) == offsetof(TouchRecord, fingerId) &&
            offsetof(Touch, m_Position) == offsetof(TouchRecord, position) && offsetof(Touch, m_RawPosition) == offsetof(TouchRecord, rawPosition) &&
            offsetof(Touch, m_PositionDelta) == offsetof(TouchRecord, deltaPosition) && offsetof(Touch, m_TimeDelta) == offsetof(TouchRecord, deltaTime) &&
            offsetof(Touch, m_TapCount) == offsetof(TouchRecord, tapCount) && offsetof(Touch, m_Phase) == offsetof(TouchRecord, phase) &&
            offsetof(Touch, m_Type) == offsetof(TouchRecord, type) && offsetof(Touch, m_Pressure) == offsetof(TouchRecord, pressure) &&
            offsetof(Touch, m_maximumPossiblePressure) == offsetof(TouchRecord, maximumPossiblePressure) &&
            offsetof(Touch, m_Radius) == offsetof(TouchRecord, radius) && offsetof(Touch, m_RadiusVariance) == offsetof(TouchRecord, radiusVariance) &&
            offsetof(Touch, m_AltitudeAngle) == offsetof(TouchRecord, altitudeAngle) && offsetof(Touch, m_AzimuthAngle) == offsetof(TouchRecord, azimuthAngle),
        "Touch has the layout of the host's touch record");
}
