#pragma once
// What the geometry fill writes for one sorted element: its submesh's
// vertices transformed into canvas space and coloured, its indices rebased
// to its draw call's first vertex.
#include <cstdint>
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Graphics/Mesh/MeshData.h"

namespace UI
{
    struct CanvasGeometryItem
    {
        // One reference while valid; the fill gives it back.
        SharedMeshData* meshData = nullptr;
        uint32_t firstVertex = 0;
        uint32_t vertexCount = 0;
        uint32_t firstByte = 0;
        uint32_t indexCount = 0;
        Matrix4x4f localToCanvas = Matrix4x4f::identity;
        // The final colour multiplier.
        ColorRGBAf color = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
        // The vertex start of its draw call.
        uint32_t baseVertex = 0;
        uint8_t valid = 0;
    };
}
