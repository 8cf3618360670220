#pragma once
// The vocabulary of vertex layouts: the eight vertex channels, the element
// formats, a channel's place in the streams (ChannelInfo) and the small
// utilities that lay channels out one after another in a single stream.
#include <cstdint>
#include "Runtime/GfxDevice/VertexDeclaration.h"

enum VertexChannel : int32_t
{
    kVertexChannelVertex = 0,
    kVertexChannelNormal = 1,
    kVertexChannelColor = 2,
    kVertexChannelTexCoord0 = 3,
    kVertexChannelTexCoord1 = 4,
    kVertexChannelTexCoord2 = 5,
    kVertexChannelTexCoord3 = 6,
    kVertexChannelTangent = 7
};

enum { kVertexStreamCount = 4, kAllVertexChannelsMask = (1 << kVertexChannelCount) - 1 };

enum VertexChannelFormat : uint8_t
{
    kChannelFormatFloat32 = 0,
    kChannelFormatFloat16 = 1,
    kChannelFormatUNorm8 = 2,
    kChannelFormatSNorm8 = 3,
    kChannelFormatRaw32 = 4,
    kChannelFormatCount = 5
};

// Bytes per component of each format.
extern const uint8_t kVertexChannelFormatSizes[kChannelFormatCount];

// The channel's name in messages ("vertices", "normals", ...).
const char* GetVertexChannelName(int32_t channel);

// A channel's format and component count; dimension 0 means absent.
struct ChannelFormat
{
    uint8_t format;
    uint8_t dimension;
};

// The channels' default formats (positions and normals 3 floats, colours 4
// bytes, texture coordinates 2 floats, tangents 4 floats).
extern const ChannelFormat kDefaultChannelFormats[kVertexChannelCount];
// All eight channels in stream 0.
extern const uint32_t kDefaultStreamMasks[kVertexStreamCount];

// Where one channel lies: its stream, its byte offset inside one vertex of
// that stream, its format and dimension.
struct ChannelInfo
{
    uint8_t stream;
    uint8_t offset;
    uint8_t format;
    uint8_t dimension;

    bool IsValid() const { return dimension != 0; }
    uint32_t GetElementSize() const { return uint32_t(kVertexChannelFormatSizes[format]) * dimension; }

    static const char* GetTypeString() { return "ChannelInfo"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};
static_assert(sizeof(ChannelInfo) == 4, "a channel record is four bytes");

// The eight channel records, copied and compared as one 32-byte value.
struct ChannelLayout
{
    ChannelInfo channels[kVertexChannelCount];
};
static_assert(sizeof(ChannelLayout) == 32, "a channel layout is 32 bytes");

// Bytewise order of two layouts, the key order of vertex formats.
bool ChannelLayoutLess(const ChannelLayout& a, const ChannelLayout& b);

// Sum of size x dimension over the channels of the mask; each channel's
// running offset goes to offsetsOut[channel] when given. 0 for an empty or
// negative mask.
uint32_t CalculateVertexSize(int32_t channelMask, const ChannelFormat formats[kVertexChannelCount], uint32_t* offsetsOut = nullptr);
// The channels of the mask, interleaved in stream 0; other entries of the
// layout are left as they are. Returns the stride.
uint32_t BuildInterleavedChannelLayout(uint32_t channelMask, const ChannelFormat formats[kVertexChannelCount], ChannelLayout& layoutOut);
// The same over givenMask | extraMask, formats from givenFormats for the
// given channels and from defaultFormats for the others.
uint32_t BuildInterleavedChannelLayoutWithDefaults(uint32_t givenMask, const ChannelFormat givenFormats[kVertexChannelCount], uint32_t extraMask, const ChannelFormat defaultFormats[kVertexChannelCount], ChannelLayout& layoutOut);
