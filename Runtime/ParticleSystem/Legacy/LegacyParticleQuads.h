#pragma once
// The legacy particle renderer's quads: four vertices of 36 bytes per
// particle (position, normal, colour, texture coordinates), written straight
// into the dynamic vertex chunk at draw time from the node's copy of the
// particles and settings.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/ParticleSystem/Legacy/LegacyParticle.h"

enum ParticleRenderMode : int32_t
{
    kParticleBillboard = 0,
    kParticleStretched = 1,
    kParticleSortedBillboard = 2,
    kParticleStretchedAcrossView = 3,
    kParticleHorizontal = 4,
    kParticleVertical = 5
};

struct LegacyParticleVertex
{
    Vector3f position;
    Vector3f normal;
    ColorRGBA32 color;
    Vector2f uv;
};
static_assert(sizeof(LegacyParticleVertex) == 36, "the fixed vertex format of position, normal, colour and uv 0");

// What a draw needs, copied when the node is made.
struct LegacyParticleDrawSettings
{
    Matrix4x4f emitterToWorld;   // rotation and position, no scale
    Matrix4x4f worldToCamera;
    Vector3f cameraVelocity;     // in particle space
    Vector3f cameraForward;      // the camera's rotation applied to (0, 0, 1)
    float sizeA;                 // size limit at depth z: sizeB + sizeA·z
    float sizeB;
    float cameraVelocityScale;
    float velocityScale;
    float lengthScale;
    float totalFrames;           // ⌊frame count × cycles⌋
    int32_t mode;
    bool worldSpace;
    int32_t xTile;
    int32_t yTile;
};

// x Tile × y Tile frames; 1 means no texture animation. Computed from the
// counts, never a table sized by them.
int64_t TextureFrameCount(int32_t xTile, int32_t yTile);
// Frame i as (x, y, width, height): left to right, the top row first.
Rectf TextureFrameRect(int64_t index, int32_t xTile, int32_t yTile);
// The frame a particle shows at its life share f = energy / start energy.
int64_t ParticleTextureFrame(float totalFrames, int64_t frameCount, float f);

// The particles ordered by their positions dotted with the third column of
// particle space to view space (P = V × M); equal keys in no fixed order.
void SortParticlesByDepth(LegacyParticle* particles, size_t count, const Matrix4x4f& particleToView);

// Writes 4 × count vertices.
void FillLegacyParticleQuads(const LegacyParticleDrawSettings& settings, const LegacyParticle* particles, size_t count, LegacyParticleVertex* out);
