#pragma once
// The vertex layout a draw names, and the device object made for it.
#include <cstdint>

// One vertex channel's place in the streams; dimension 0 marks it absent.
struct VertexChannelPlacement
{
    uint8_t stream;
    uint8_t offset;
    uint8_t format;
    uint8_t dimension;
};

enum { kVertexChannelCount = 8 };

// The 32-byte key of a vertex declaration. Keys compare as raw bytes, so
// every byte (padding included) must be set.
struct VertexChannelLayout
{
    VertexChannelPlacement channels[kVertexChannelCount];
};
static_assert(sizeof(VertexChannelLayout) == 32, "vertex layouts compare as 32 bytes");

// A device's declaration of one layout; each device derives its own.
struct VertexDeclaration
{
    virtual ~VertexDeclaration() = default;
};
