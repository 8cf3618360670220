#pragma once
// The sprite renderer's tiling data a box collider follows: the sprite's
// border, pivot and sizes, and how it is drawn (draw mode 0 is simple).
#include <cmath>
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"
#include "Runtime/Serialization/ValueTypes/Vector2Serialization.h"

struct SpriteTilingProperty
{
    Vector4f border;
    Vector2f pivot;
    Vector2f oldSize;
    Vector2f newSize;
    float adaptiveTilingThreshold = 0.0f;
    int32_t drawMode = 0;
    bool adaptiveTiling = false;

    static const char* GetTypeString() { return "SpriteTilingProperty"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(border, "border");
        transfer.Transfer(pivot, "pivot");
        transfer.Transfer(oldSize, "oldSize");
        transfer.Transfer(newSize, "newSize");
        transfer.Transfer(adaptiveTilingThreshold, "adaptiveTilingThreshold");
        transfer.Transfer(drawMode, "drawMode");
        transfer.Transfer(adaptiveTiling, "adaptiveTiling");
        transfer.Align();
    }
};

// Every field equal exactly, the threshold within 0.000001.
inline bool operator==(const SpriteTilingProperty& a, const SpriteTilingProperty& b)
{
    return a.border == b.border && a.pivot == b.pivot && a.oldSize == b.oldSize && a.newSize == b.newSize
        && std::fabs(a.adaptiveTilingThreshold - b.adaptiveTilingThreshold) <= 0.000001f && a.drawMode == b.drawMode
        && a.adaptiveTiling == b.adaptiveTiling;
}
