#pragma once
// The quads of one lens flare, built on a job thread from a record the
// main thread fills: each element a camera-facing square along the line
// from the flare through the screen centre, in view space (world space for
// stereo cameras) on the plane at twice the near distance.
#include <cstdint>
#include "Runtime/Rendering/Effects/FlareManager.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GeometryJobTasks.h"

// Position, colour, one texture coordinate pair.
struct FlareVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(FlareVertex) == 24, "flare vertices are 24 bytes");

enum : int32_t
{
    kFlareVerticesPerElement = 4
};

// One flare's geometry job; its elements are copied with it.
struct FlareDrawRecord
{
    ChunkFillJob header;
    Matrix4x4f view;
    Matrix4x4f inverseView;
    // The flare's brightness times its visibility.
    float brightness;
    ColorRGBAf color;
    int32_t textureLayout;
    float fogDensity;
    // Distance of the quads' plane in front of the camera.
    float depth;
    bool directional;
    bool useFog;
    bool stereo;
    bool linear;
    // A position, or for a directional flare a direction.
    Vector3f position;
    float halfTexelX;
    float halfTexelY;
    int32_t elementCount;
    const FlareElement* elements;
};

// Four vertices per element, corners (-x -y), (-x +y), (+x +y), (+x -y)
// of the element's square.
void WriteFlareVertices(const FlareDrawRecord& record, FlareVertex* out);
