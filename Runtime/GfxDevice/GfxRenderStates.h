#pragma once
// The render-state descriptors the device interns into state objects
// (CreateBlendState and its siblings). Plain bytes without padding holes, so
// equal descriptors compare equal byte for byte.
#include <cstdint>

// Blend factors: 0 zero, 1 one, 2 dst colour, 3 src colour, 4 one minus dst
// colour, 5 src alpha, 6 one minus src colour, 7 dst alpha, 8 one minus dst
// alpha, 9 src alpha saturate, 10 one minus src alpha. Operations: 0 add,
// 1 subtract, 2 reverse subtract, 3 min, 4 max, 21-35 the advanced
// equations. Write mask: bit 3 red, bit 2 green, bit 1 blue, bit 0 alpha.
struct GfxRenderTargetBlendState
{
    uint8_t writeMask;
    uint8_t sourceColor;
    uint8_t destinationColor;
    uint8_t sourceAlpha;
    uint8_t destinationAlpha;
    uint8_t colorOperation;
    uint8_t alphaOperation;
    uint8_t reserved; // kept 0
};

enum GfxBlendFlags : uint32_t
{
    kBlendIndependentTargets = 1u << 0,
    kBlendAlphaToCoverage = 1u << 1
};

struct GfxBlendState
{
    GfxRenderTargetBlendState targets[8];
    uint32_t flags;
};
static_assert(sizeof(GfxBlendState) == 68, "the blend descriptor is 68 bytes");

// Compare functions: 0 always (test off), 1 never, 2 less, 3 equal, 4 less or
// equal, 5 greater, 6 not equal, 7 greater or equal, 8 always.
struct GfxDepthState
{
    uint8_t write;
    uint8_t compareFunction;
};

// Stencil operations: 0 keep, 1 zero, 2 replace, 3 incr, 4 decr, 5 invert,
// 6 incr wrap, 7 decr wrap.
struct GfxStencilState
{
    uint8_t enabled;
    uint8_t readMask;
    uint8_t writeMask;
    uint8_t reserved; // kept 0
    uint8_t frontFunction, frontPass, frontFail, frontDepthFail;
    uint8_t backFunction, backPass, backFail, backDepthFail;
};
static_assert(sizeof(GfxStencilState) == 12, "the stencil descriptor is 12 bytes");

// Cull: 0 none, 1 front, 2 back.
struct GfxRasterState
{
    int32_t cullMode;
    int32_t depthBias;
    float slopeDepthBias;
};
