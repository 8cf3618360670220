#pragma once
// The particle vertex layout a renderer's stream list gives: position,
// normal, tangent and colour in their own channels, every other stream
// packed tightly into texture-coordinate channels 0 to 3 in list order, the
// stride, and the hash the render node sorts by.
#include <cstdint>
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"

// What the mesh mode's layout takes from the first mesh without custom
// streams.
struct ParticleMeshChannels
{
    bool hasNormals;
    bool hasTangents;
    // 1 + the highest texture-coordinate channel 0 to 3 present; 0 for none.
    uint32_t texCoordChannels;
};

struct ParticleVertexLayout
{
    // The applied list, up to StreamEnd, the rest StreamEnd.
    uint8_t streams[kMaxVertexStreams + 1];
    // Of the 40 bytes; 0 without custom streams.
    uint32_t hash;
    uint16_t stride;
    uint16_t texCoordBytes;
    uint16_t texCoordStreams;
    uint32_t recordStride;
    uint32_t channelMask;
    ChannelFormat formats[kVertexChannelCount];
};

// The layout of the custom list (custom on), of the mesh's channels (custom
// off, mesh given) or of the default position, normal, colour, texture
// coordinates 0. A code past the list's end logs "Unexpected Particle
// System vertex stream (%d)" and is skipped.
void BuildParticleVertexLayout(const uint8_t* customList, bool custom, const ParticleMeshChannels* mesh, ParticleVertexLayout& out);
