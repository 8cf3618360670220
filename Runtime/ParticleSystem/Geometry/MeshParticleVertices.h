#pragma once
// The vertices of one mesh particle: every vertex of the particle's mesh,
// moved by the particle's matrix (with the pivot offset before it), its
// normal and tangent turned by the particle's rotation, its colour the
// particle's times the vertex's, and its texture coordinates copied, or
// turned into frames of the texture sheet. With custom streams the
// particle's stream record is completed and appended to every vertex in
// place of the texture coordinates.
#include <cstdint>
#include "Runtime/Core/Math/Matrix3x3.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"

// One mesh's channels as the writers read them; a null channel takes its
// fallback: normal (0, 0, 0), colour opaque white, tangent 0, a missing
// texture-coordinate channel the one before it (channel 0: (0, 0)).
struct MeshParticleSource
{
    uint32_t vertexCount;
    const Vector3f* positions;
    const Vector3f* normals;
    const uint32_t* colors;
    const Vector2f* uv[4];
    const Vector4f* tangents;
};

// What the layout asks of each vertex.
struct MeshParticleLayout
{
    bool normal;
    bool color;
    bool tangent;
    // Without custom streams: the texture-coordinate channels written.
    uint32_t uvChannels;
    // With custom streams: the record block, its stride and slots.
    bool custom;
    uint8_t* records;
    uint32_t recordStride;
    const StreamSlotTable* slots;
};

// One particle.
struct MeshParticle
{
    uint32_t index;
    uint32_t color;
    Matrix4x4f matrix;
    Matrix3x3f rotation;
    Vector3f pivotOffset;
    // World velocity (velocity plus animated velocity), custom streams only.
    Vector3f velocity;
};

// The texture sheet: tiles across and down, the channels it animates and
// the particle's frame value.
struct MeshParticleSheet
{
    uint32_t tilesX;
    uint32_t tilesY;
    uint32_t channelMask;
    float frameValue;
};

// Both return the cursor past the written vertices.
uint8_t* WriteMeshParticleVertices(uint8_t* out, const MeshParticleSource& mesh, const MeshParticleLayout& layout, const MeshParticle& particle);
uint8_t* WriteMeshParticleVerticesAnimated(uint8_t* out, const MeshParticleSource& mesh, const MeshParticleLayout& layout, const MeshParticle& particle,
    const MeshParticleSheet& sheet);
