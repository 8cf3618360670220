#pragma once
// "Camera2DKit.MotionValue": a camera move or placement, position x and y
// with the zoom, as the motion pipeline adds and compares them.
#include <cstdint>
#include "Platform/ScriptRuntime/ScriptObject.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Kits/KitTexts.h"

namespace Camera2DKit
{
    struct MotionValue
    {
        TARVO_STRUCT_NAMED(MotionValue, "MotionValue", "Camera2DKit", KitTexts::kGameImage)

        float x = 0, y = 0, zoom = 0;

        MotionValue() = default;
        MotionValue(float inX, float inY, float inZoom) : x(inX), y(inY), zoom(inZoom) {}
        void Ctor(float inX, float inY, float inZoom) { *this = MotionValue(inX, inY, inZoom); }

        static MotionValue get_Zero() { return MotionValue(); }

        // Each component equal by Mathf.Approximately.
        bool Equals(const MotionValue& other) const;
        // False for null and for a boxed value of another type.
        bool Equals(const Ref<ScriptObject>& other) const;
        int32_t GetHashCode() const;
        Ref<String> ToString() const;

        static bool op_Equality(MotionValue a, MotionValue b) { return a.Equals(b); }
        static bool op_Inequality(MotionValue a, MotionValue b) { return !a.Equals(b); }
        static MotionValue op_UnaryNegation(MotionValue a) { return MotionValue(-a.x, -a.y, -a.zoom); }
        static MotionValue op_Addition(MotionValue a, MotionValue b) { return MotionValue(a.x + b.x, a.y + b.y, a.zoom + b.zoom); }
        static MotionValue op_Subtraction(MotionValue a, MotionValue b) { return MotionValue(a.x - b.x, a.y - b.y, a.zoom - b.zoom); }

        friend bool operator==(MotionValue a, MotionValue b) { return a.Equals(b); }
        friend bool operator!=(MotionValue a, MotionValue b) { return !a.Equals(b); }
        friend MotionValue operator-(MotionValue a) { return op_UnaryNegation(a); }
        friend MotionValue operator+(MotionValue a, MotionValue b) { return op_Addition(a, b); }
        friend MotionValue operator-(MotionValue a, MotionValue b) { return op_Subtraction(a, b); }
    };
}
