#pragma once
// UIVertex: the 76-byte vertex record the script UI library exchanges with
// native code by plain copy.
#include <cstddef>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector4.h"

namespace UI
{
    struct UIVertex
    {
        Vector3f position;
        Vector3f normal;
        ColorRGBA32 color;
        Vector2f uv0;
        Vector2f uv1;
        Vector2f uv2;
        Vector2f uv3;
        Vector4f tangent;
    };

    static_assert(sizeof(UIVertex) == 76, "UIVertex is 76 bytes");
    static_assert(offsetof(UIVertex, normal) == 12 && offsetof(UIVertex, color) == 24 && offsetof(UIVertex, uv0) == 28 && offsetof(UIVertex, uv1) == 36
            && offsetof(UIVertex, uv2) == 44 && offsetof(UIVertex, uv3) == 52 && offsetof(UIVertex, tangent) == 60,
        "UIVertex field offsets");
}
