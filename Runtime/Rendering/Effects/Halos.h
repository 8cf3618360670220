#pragma once
// Halos: glowing discs around points that lights with a halo add to one
// process-wide list, drawn by every camera after its scene
// (Camera::RenderHalos) as camera-facing strips built on job threads.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Vector3.h"

// Ten 32-bit words; the view position is filled per camera.
struct HaloEntry
{
    Vector3f position;
    Vector3f viewPosition;
    ColorRGBA32 color;
    float radius;
    // The light's handle of its entry; 0 for entries no light added.
    uint32_t handle;
    uint32_t layerMask;
};
static_assert(sizeof(HaloEntry) == 40, "halo entries are ten words");

// Position, colour, one texture coordinate pair.
struct HaloVertex
{
    Vector3f position;
    ColorRGBA32 color;
    float uv[2];
};
static_assert(sizeof(HaloVertex) == 24, "halo vertices are 24 bytes");

enum : int32_t
{
    kHaloBatchSize = 64,
    kHaloVertexCount = 21
};

// Main thread; the light code fills it.
dynamic_array<HaloEntry>& GetHaloList();

// A new entry at the end, handle one above the last entry's (1 for the
// first): at the origin, colour (0, 0, 0, 1), radius 1, layer mask 1.
uint32_t AddLightHalo();
// The entry with the handle; nothing when none has it.
void UpdateLightHalo(uint32_t handle, const Vector3f& position, ColorRGBA32 color, uint32_t layerMask, float radius);
// Erases the entry with the handle, keeping the others' order.
void RemoveLightHalo(uint32_t handle);

// The colour a halo is drawn with at view depth z (negative in front):
// faded by f / 256 when nearer than twice its radius, converted to linear in
// a linear colour space.
ColorRGBA32 GetHaloColor(const HaloEntry& halo, float viewZ, bool linear);

// The halo's strip in view space: the first and last vertices repeated so
// that strips join, alternating between the centre moved towards the camera
// and the border of the square round it, from the left middle back to it.
void WriteHaloVertices(const HaloEntry& halo, bool linear, HaloVertex* out);
