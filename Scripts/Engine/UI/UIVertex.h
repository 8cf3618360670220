#pragma once
// "TarvoEngine.UIVertex": the 76-byte vertex the UI library keeps its
// geometry in, exchanged with native code by plain copy.
#include <cstddef>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Color32.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Engine/Math/Vector4.h"

namespace TarvoEngine
{
    struct UIVertex
    {
        TARVO_STRUCT_NAMED(UIVertex, "UIVertex", "TarvoEngine", kEngineImage)
        Vector3 position;
        Vector3 normal;
        Color32 color;
        Vector2 uv0;
        Vector2 uv1;
        Vector2 uv2;
        Vector2 uv3;
        Vector4 tangent;

        // Position 0, normal (0, 0, -1), white, no texture coordinates,
        // tangent (1, 0, 0, -1).
        static UIVertex MakeSimple();
        static UIVertex simpleVert;
    };

    static_assert(sizeof(UIVertex) == 76, "UIVertex is 76 bytes");
    static_assert(offsetof(UIVertex, normal) == 12 && offsetof(UIVertex, color) == 24 && offsetof(UIVertex, uv0) == 28 && offsetof(UIVertex, uv1) == 36
            && offsetof(UIVertex, uv2) == 44 && offsetof(UIVertex, uv3) == 52 && offsetof(UIVertex, tangent) == 60,
        "UIVertex field offsets");
}
