#pragma once
// What the running graphics device can do: one process-wide record that the
// back ends fill when their device is created and every other module reads.
// Before a device fills it, it holds the defaults below.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

enum { kMaxGpuProgramKinds = 10, kTextureFormatCount = 64 };

// The OpenGL ES part.
struct GlesCaps
{
    int32_t level = 0;        // context level, 1-4 ES, 5-12 desktop; 0 without a GL device
    int32_t majorVersion = 0;
    int32_t minorVersion = 0;
    int32_t maxVertexAttributes = 0;
    // GPU program kinds the device creates programs for.
    uint32_t gpuProgramKinds[kMaxGpuProgramKinds] = {};
    int32_t gpuProgramKindCount = 0;

    bool HasGpuProgramKind(int32_t kind) const;
};

// What the Metal device reports.
struct MetalCaps
{
    bool hasStoreAndMultisampleResolve = false;
    bool hasDeferredStoreActions = false;
    bool hasForgetResolvedFlag = false;
    bool hasDepthResolve = false;
    bool hasGpuIndirectArguments = false;
    bool exchangeStencilFaces = false;
    bool isOS9 = false;
};

struct GraphicsCaps
{
    core::string rendererString;
    core::string vendorString;
    core::string versionString;
    core::string fixedVersionString;
    core::string driverVersionString;

    int32_t shaderLevel = 20;
    int32_t activeTier = 2;
    int32_t maxTexturesPerProgram = 8;
    int32_t maxRandomWriteTargets = 0;
    int32_t maxRenderTextureSize = 0;
    uint32_t supportedVertexChannels = 0;

    bool hasDepthTextures = false;
    bool hasLinearRendering = false;
    bool hasCompute = false;
    bool hasPrePass = false;
    bool hasDeferredShading = false;
    // Clip-space depth runs -w..w (the projection is left as given).
    bool usesOpenGLClipSpace = false;
    bool usesReverseZ = false;
    bool hasTextureUsageFlags = false;
    bool hasDepthMultisampleResolve = false;
    // Non-zero per engine texture format the device samples.
    uint8_t supportsTextureFormat[kTextureFormatCount] = {};

    GlesCaps gles;
    MetalCaps metal;
};

// The process-wide record; made at start-up (RegisterGraphicsCaps), never null
// afterwards.
GraphicsCaps& GetGraphicsCaps();
// Registers the record's creation at start-up and destruction at shut-down.
void RegisterGraphicsCaps();
// Empties the five strings (graphics device shut-down).
void ReleaseGraphicsCapsStrings();
