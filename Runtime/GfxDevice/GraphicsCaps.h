#pragma once
// What the running graphics device can do: one process-wide record that the
// back ends fill when their device is created and every other module reads.
// Before a device fills it, it holds the defaults below.
#include <cstdint>
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Strings/CoreString.h"

enum { kMaxGpuProgramKinds = 10, kTextureFormatCount = 64, kRenderTextureFormatCount = 26 };

// The OpenGL ES part, filled by the OpenGL ES back end for its context.
struct GlesCaps
{
    int32_t level = 0;        // context level, 1-4 ES, 5-12 desktop; 0 without a GL device
    bool forceClamped = false;
    int32_t maxVertexAttributes = 0;
    int32_t maxAASamples = 1;
    int32_t hasVertexTextures = 0;
    int32_t maxUniformBufferBindings = 0;
    int32_t maxTransformFeedbackBuffers = 0;
    int32_t maxStorageBufferBindings = 0;
    int32_t maxAtomicCounterBufferBindings = 0;
    int32_t maxUniformBlockSize = 0;
    int32_t maxVertexUniformComponents = 0;
    int32_t majorVersionFromString = 0;
    // GPU program kinds the device creates programs for.
    uint32_t gpuProgramKinds[kMaxGpuProgramKinds] = {};
    int32_t gpuProgramKindCount = 0;
    uint32_t defaultRenderTargetFormat = 0;
    uint32_t bufferUploadTarget = 1;
    bool isVideoCore = false, isPowerVR = false, isMali = false, isAdreno = false, isTegra = false;
    bool isIntel = false, isNvidia = false, isAmd = false, isVivante = false, isLegacyEs2Gpu = false;
    bool adrenoDefineWorkaround = false;
    bool tileBasedGpu = false;
    bool hasTextureSrgbDecode = false;
    bool srgbWriteControl = false;
    bool hasEs3Compatibility = false, hasEs31Compatibility = false;
    bool hasGeometryShaders = false, hasTessellationShaders = false;
    bool hasUniformBuffers = false;
    bool hasDebugLabels = false;
    bool hasKhrDebug = false;
    bool hasBlitFramebuffer = false, hasMsaaResolve = false;
    uint32_t drawFramebufferTarget = 0;
    bool hasBlitScaled = false;
    bool hasInvalidateFramebuffer = false;
    bool hasMultipleRenderTargets = false;
    bool desktopDepthWorkaround = false;
    bool hasDepth24 = false;
    uint32_t textureSwizzleMode = 0; // 0 none, 1 BGRA format only, 2 swizzle
    bool hasTextureStorage = false;
    bool hasTextureBuffers = false;
    bool isEs = false, aboveEs2 = false, isDesktop = false;
    bool hasCopyImage = false;
    bool hasDirectStateAccess = false;
    bool enableSeamlessCubemaps = false;
    bool hasEs2TextureStorage = false;
    bool hasSamplerObjects = false;
    bool hasMapBuffer = false, hasMapBufferRange = false, hasCopyBuffer = false;
    bool hasLevel31Features = false;
    bool hasDrawIndirect = false;
    bool hasBaseVertex = false;
    bool hasPackedDepthStencil = false;
    bool hasMultiview = false;
    bool hasClipDistances = false;
    int32_t maxClipDistances = 0;
    bool hasFragmentHighp = false;
    bool hasShaderTextureLod = false;
    bool brokenCubeLodExt = false;
    bool s3tcWithoutImmutableStorage = false;
    bool etcWithoutImmutableStorage = false;
    bool hasTextureMaxLevel = false;
    bool adrenoNoDepthCubemap = false;
    bool msaaDisabledByOs = false;
    bool bindBuffersToOwnTarget = false;
    bool hasEs2Compatibility = false;
    bool hasDisjointTimerQuery = false;
    bool hasColorReadFormatQuery = false;
    bool hasInternalFormatQuery = false;
    bool hasNvDepthNonlinear = false, hasNvCoverageSample = false;
    bool hasFboRenderMipmap = false;
    bool hasFenceSyncs = false;
    bool useVertexArrayObjects = false;
    bool hasTransformFeedback = false;
    // Driver workarounds the initialiser leaves off.
    bool rebindArrayBufferAfterElementBind = false;
    bool forceProgramRebinding = false;
    bool unbindBuffersAfterUpdate = false;
    bool hasProgramBinaries = false;
    bool allocateFullMipChainInStorage = false;
    bool needsTextureBaseLevel = false;
    bool hasTextureLodBias = false;
    int32_t majorVersion = 0;
    int32_t minorVersion = 0;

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
    // Depth textures keep a stencil plane (depth textures and packed
    // depth-stencil surfaces both supported).
    bool hasStencilInDepthTexture = false;
    bool hasLinearRendering = false;
    bool hasCompute = false;
    bool hasPrePass = false;
    bool hasDeferredShading = false;
    // Clip-space depth runs -w..w (the projection is left as given).
    bool usesOpenGLClipSpace = false;
    bool usesReverseZ = false;
    // Clears: whether the device's clear stays inside the viewport, whether
    // every clear must be drawn as a quad, and whether colour is cleared
    // before a skybox is drawn over it.
    bool clearHonorsViewport = false;
    bool needsDrawnClears = false;
    bool clearColorBeforeSkybox = false;
    bool hasTextureUsageFlags = false;
    bool hasDepthMultisampleResolve = false;
    // Non-zero per engine texture format the device samples, per
    // render-texture format it renders to and writes randomly.
    uint8_t supportsTextureFormat[kTextureFormatCount] = {};
    uint8_t supportsRenderTextureFormat[kRenderTextureFormatCount] = {};
    uint8_t supportsRandomWriteFormat[kRenderTextureFormatCount] = {};

    float gfxMemoryMB = 0.0f;
    int32_t deviceClassIndex = 0;
    int32_t maxTextureUnits = 0;
    int32_t maxTextureImageUnits = 0;
    int32_t maxTextureSize = 0;
    int32_t maxCubeMapSize = 0;
    int32_t maxRenderBufferSize = 0;
    int32_t maxTextureArrayLayers = 1;
    int32_t maxAnisotropy = 1;
    bool hasAnisotropy = false;
    int32_t maxRenderTargets = 1;
    bool hasInstancing = false;
    int32_t npotSupport = 0; // 1 restricted, 2 full
    int32_t npotRenderTextureSupport = 0;
    // Restricted devices that take compressed textures only at power-of-two
    // sizes (no back end sets it yet).
    bool compressedTexturesNeedPowerOfTwo = false;
    bool has3DTextures = false, has2DArrayTextures = false, has3DAndArrayTextures = false, hasCubeArrayTextures = false;
    bool hasSparseTextures = false;
    bool hasHalfFloatFiltering = false, hasFloatFiltering = false;
    // Filtering of depth render textures (no back end sets it yet).
    bool hasDepthTextureFiltering = false;
    bool hasShadowMaps = false;
    bool hasNativeShadowCompare = false;
    bool hasNativeShadowSampler = false;
    // Soft shadows are too slow here (no back end sets it yet).
    bool disableSoftShadows = false;
    // Point-light shadows in 8-bit colour cubes, and shadow maps filtered
    // bilinearly whatever the light (no back end sets either yet).
    bool useEightBitCubeShadows = false;
    bool keepShadowMapsFiltered = false;
    bool hasSrgb = false;
    bool hasMsaaRenderTargets = false, hasMultisampledRenderToTexture = false;
    bool hasStereo = false;
    bool hasHalfVertexFormat = false;
    // Signed normalised bytes as vertex input; no initialiser of this
    // program sets it, so meshes convert such channels to floats.
    bool hasSignedByteVertexFormat = false;
    // 32-bit vertex colours are taken in swapped byte order; no initialiser
    // of this program sets it.
    bool needsSwappedVertexColors = false;
    // Quads drawn as a primitive of their own, and large shared dynamic
    // vertex buffers; no initialiser of this program sets either, so dynamic
    // quads become triangles and the dynamic buffer takes one buffer per
    // chunk.
    bool hasNativeQuads = false;
    bool hasLargeDynamicBuffers = false;
    // Skinning on the device, and vertex buffers refilled every frame taking
    // the streaming mode; no initialiser of this program sets either, so
    // skinned meshes are skinned on the CPU into dynamic buffers.
    bool hasGpuSkinning = false;
    bool hasStreamedBuffers = false;
    bool hasBlendMinMax = false, hasPerTargetBlend = false, hasAdvancedBlend = false, hasAdvancedBlendCoherent = false;
    // Alpha factors and operation apart from the colour ones; the subtract
    // and reverse-subtract operations; logical operations (blend ops 5-20).
    bool hasSeparateAlphaBlend = false, hasBlendSubtract = false, hasBlendLogicOps = false;
    bool hasTimerQuery = false;
    bool hasMultiviewMsaa = false;
    int32_t copyTextureSupport = 0;
    // Render textures: which kinds the device renders into, whether their
    // mips can be rendered (never for volumes when forbidden), whether a
    // depth surface or a multisampled colour surface can be sampled
    // directly, and whether render textures are addressed top-down.
    bool hasRenderToCubemap = false, hasRenderTo3D = false, hasMsaaArrayRenderTargets = false;
    bool hasMipMappedRenderTextures = false, forbidsMipMappedVolumeRenderTextures = false;
    bool hasSampledDepthSurfaces = false;
    bool hasSampledMsaaTextures = false, hasSampledMsaaArrayTextures = false;
    bool usesTopDownRenderTextures = false;
    // Sample counts a surface takes, bit N for N samples: per colour format
    // (a second table for sRGB) and per depth format (none, 16, 32 bit).
    uint32_t renderTextureSampleCounts[kRenderTextureFormatCount] = {};
    uint32_t renderTextureSampleCountsSRGB[kRenderTextureFormatCount] = {};
    uint32_t depthSampleCounts[3] = {};

    GlesCaps gles;
    MetalCaps metal;
};

// The lazy pointer behind GetGraphicsCaps, with a read that never creates.
class GraphicsCapsPointer : public LazyStaticPointer<GraphicsCaps>
{
public:
    using LazyStaticPointer<GraphicsCaps>::LazyStaticPointer;
    // Null until the record is made.
    GraphicsCaps* Peek() const { return static_cast<GraphicsCaps*>(m_Pointer); }
};
extern constinit GraphicsCapsPointer g_GraphicsCaps;
// Makes the record when nothing has yet (start-up normally has).
GraphicsCaps& CreateGraphicsCaps();
// The process-wide record; made at start-up (RegisterGraphicsCaps), never null
// afterwards. Inline, with the creation out of line: a draw reads the caps
// several times, and a call each time costs more than the read.
inline GraphicsCaps& GetGraphicsCaps()
{
    GraphicsCaps* caps = g_GraphicsCaps.Peek();
    return caps != nullptr ? *caps : CreateGraphicsCaps();
}
// Registers the record's creation at start-up and destruction at shut-down.
void RegisterGraphicsCaps();
// Empties the five strings (graphics device shut-down).
void ReleaseGraphicsCapsStrings();
