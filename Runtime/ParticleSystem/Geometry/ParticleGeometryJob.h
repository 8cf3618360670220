#pragma once
// ParticleGeometryJob: what one particle system renderer's geometry needs
// for one camera and frame, filled on the main thread before the particles
// become vertices: the camera and system matrices, the screen-size limits,
// the texture-sheet and normal constants, the plane axes and a copy of the
// renderer's settings. ParticleRenderArrays are the per-particle values the
// frame computes beside the particles (colours, sizes, sheet frames, the
// draw order).
#include <cstdint>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"

enum class ParticleSystemRenderMode : uint16_t
{
    Billboard = 0,
    Stretch = 1,
    HorizontalBillboard = 2,
    VerticalBillboard = 3,
    Mesh = 4,
    None = 5
};

enum class ParticleRenderAlignment : int32_t
{
    AlignView = 0,
    AlignWorld = 1,
    AlignLocal = 2,
    AlignFacing = 3
};

enum class ParticleSortMode : uint16_t
{
    None = 0,
    ByDistance = 1,
    OldestInFront = 2,
    YoungestInFront = 3
};

// The bits of sheetFlags.
enum : uint32_t
{
    kSheetTilesXMask = 0xFFFu,
    kSheetTilesYShift = 12,
    kSheetAnimatesUV = 1u << 24,
    kSheetAnimatesUV2 = 1u << 25,
    kSheetChannelMaskShift = 24,
    kSheetChannelMaskBits = 0x1Fu,
    kSheetAnimationActive = 1u << 29,
    kSheetFlipActive = 1u << 30
};

// The renderer's settings from the render mode to the pivot, and the
// applied stream list with its strides.
struct ParticleRenderSettings
{
    ParticleSystemRenderMode renderMode;
    ParticleSortMode sortMode;
    float minParticleSize;
    float maxParticleSize;
    float cameraVelocityScale;
    float velocityScale;
    float lengthScale;
    float sortingFudge;
    float normalDirection;
    ParticleRenderAlignment renderAlignment;
    Vector3f pivot;
    bool useCustomVertexStreams;
    uint8_t activeStreams[kMaxVertexStreams + 1];
    uint32_t vertexStride;
    uint32_t recordStride;
    // The mesh mode's texture-coordinate channels without custom streams.
    uint32_t texCoordStreams;
};

struct ParticleGeometryJob
{
    // World to camera (looking along −z) and back; columns of the second:
    // right, up, back, position.
    Matrix4x4f viewMatrix;
    Matrix4x4f cameraToWorld;
    // Identity for a world-space system, else its local-to-world matrix.
    Matrix4x4f simulationToWorld;
    bool simulatesInWorld;
    Matrix4x4f simulationToView;
    Matrix4x4f systemRotation;
    // In camera space.
    Vector3f cameraVelocity;
    uint32_t sheetFlags;
    // Depth of a particle: depthRow.xyz · position + depthRow.w.
    float depthRow[4];
    // Limit = const + perDepth × depth; below 0 for the maximum: none.
    float minSizePerDepth;
    float maxSizePerDepth;
    float minSizeConst;
    float maxSizeConst;
    float frameCount;
    float tileWidth;
    float tileHeight;
    // The plane modes' axes, in camera space.
    Vector3f planeRight;
    Vector3f planeUp;
    float normalBend;
    Vector3f normalFlat;
    Vector3f emitterScale;
    // The texture sheet's chances of flipping a particle, with bit 30.
    float flipU;
    float flipV;
    ParticleRenderSettings settings;
};

// One output slot of a sorted draw: the particle, and the key it was
// sorted by.
struct ParticleSortEntry
{
    uint32_t index;
    uint32_t key;
};

struct ParticleRenderArrays
{
    const uint32_t* color;
    const float* sizeX;
    // sizeX itself unless the particles have separate per-axis sizes.
    const float* sizeY;
    const float* sizeZ;
    // Null without a running texture sheet.
    const float* frameValues;
    // Null without sorting; else one entry per slot, padded to four.
    const ParticleSortEntry* order;
};
