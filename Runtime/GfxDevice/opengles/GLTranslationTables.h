#pragma once
// Every engine-to-GL mapping of the OpenGL ES back end: formats, targets,
// state enums and object identifiers. Filled once the caps are known; every
// lookup is a plain array read, so callers pass valid engine values (the
// texture code refuses invalid formats before they reach here). Entries
// without a GL equivalent hold kGLInvalidEnum.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"

struct GraphicsCaps;

enum : uint32_t { kGLInvalidEnum = 0xBEEFBEEFu };

// Indices of the enable-cap table (GetEnableCap).
enum GLEnableCapIndex : int32_t
{
    kGLCapBlend = 0,
    kGLCapCullFace = 1,
    kGLCapDepthTest = 4,
    kGLCapDither = 5,
    kGLCapPolygonOffsetFill = 9,
    kGLCapRasterizerDiscard = 11,
    kGLCapAlphaToCoverage = 12,
    kGLCapScissorTest = 13,
    kGLCapStencilTest = 14
};

// Object kinds of the debug-label identifiers (GetObjectIdentifier).
enum GLObjectKind : int32_t
{
    kGLObjectBuffer = 0,
    kGLObjectShader = 1,
    kGLObjectProgram = 2,
    kGLObjectVertexArray = 3,
    kGLObjectQuery = 4,
    kGLObjectTransformFeedback = 5,
    kGLObjectSampler = 6,
    kGLObjectTexture = 7,
    kGLObjectRenderbuffer = 8,
    kGLObjectFramebuffer = 9
};

struct TextureFormatGL
{
    enum : uint32_t
    {
        kCompressed = 0x1,
        kBlockMipChain = 0x2,
        kImmutableStorage = 0x4,
        kDepth = 0x8,
        kStencil = 0x10,
        kFloat = 0x20,
        kHalf = 0x40,
        kInteger = 0x80
    };

    uint32_t internalFormat;
    uint32_t externalFormat;
    uint32_t type;
    uint32_t flags;
    uint32_t swizzle;
    uint32_t bytes; // per pixel, or per block when compressed
};

enum
{
    kGLFormatRowCount = 84,
    kGLTextureFormatCount = 64,
    kGLRenderTextureFormatCount = 26,
    kGLDepthFormatCount = 3,
    kGLEnableCapCount = 17,
    kGLBufferTargetCount = 10,
    kGLObjectKindCount = 10
};

class GLTranslationTables
{
public:
    GLTranslationTables();

    // Fills the tables from the caps and the context level.
    void Build(const GraphicsCaps& caps, int32_t level);

    const TextureFormatGL& GetFormat(int32_t row) const { return m_Formats[row]; }
    int32_t GetTextureFormatRow(int32_t format, bool sRGB) const;
    // -1 for a render-texture format with no row.
    int32_t GetRenderTextureFormatRow(int32_t format, bool sRGB) const;
    int32_t GetDepthFormatRow(int32_t depthFormat) const { return m_DepthFormatRows[depthFormat]; }
    static int32_t GetSRGBTwin(int32_t row);
    bool IsDepthStencil(int32_t row) const { return (m_Formats[row].flags & 0x18u) == 0x18u; }
    bool IsFloat(int32_t row) const { return (m_Formats[row].flags & (TextureFormatGL::kFloat | TextureFormatGL::kHalf)) != 0; }
    bool IsInteger(int32_t row) const { return (m_Formats[row].flags & TextureFormatGL::kInteger) != 0; }
    // The row of a GL internal format; 3 (RGBA8) for one of no other row.
    static int32_t GetFormatRowOfInternalFormat(uint32_t internalFormat);
    // {R, G, B, A} sources for the texture swizzle.
    static const uint32_t* GetSwizzle(uint32_t index);

    // Texture dimensions 2-7.
    uint32_t GetTarget(int32_t dimension) const { return m_Targets[dimension - 2]; }
    int32_t GetTargetCount(int32_t dimension) const;
    uint32_t GetTargetAt(int32_t dimension, int32_t index) const;
    // Another GL target a texture of the dimension may have.
    void AddFurtherTarget(int32_t dimension, uint32_t target);
    // The dimension a GL target belongs to, or -1.
    int32_t GetDimensionOfTarget(uint32_t target) const;
    // The dimension of a GLSL sampler type, or -1.
    int32_t GetDimensionOfSamplerType(uint32_t samplerType) const;

    uint32_t GetFramebufferTarget(int32_t index) const { return m_FramebufferTargets[index]; }
    uint32_t GetVertexType(int32_t format) const { return m_VertexTypes[format]; }
    uint32_t GetBufferTarget(int32_t index) const { return m_BufferTargets[index]; }
    uint32_t GetObjectIdentifier(int32_t kind) const { return m_ObjectIdentifiers[kind]; }

    static uint32_t GetCompareFunction(int32_t function);
    static uint32_t GetStencilOperation(int32_t operation);
    static uint32_t GetBlendFactor(int32_t factor);
    static uint32_t GetBlendOperation(int32_t operation);
    static uint32_t GetShaderStage(int32_t stage);
    // Inline: every draw asks. The entries refuse other topologies; one that
    // slips through reads as the invalid marker.
    static uint32_t GetTopology(int32_t topology) { return IsValidPrimitiveType(topology) ? kTopologies[topology] : kGLInvalidEnum; }
    static uint32_t GetAttachmentBuffer(int32_t buffer);
    static uint32_t GetMinFilter(int32_t filter, bool mipmaps);
    static uint32_t GetMagFilter(int32_t filter);
    static uint32_t GetWrapMode(int32_t mode);
    static uint32_t GetBlitMask(int32_t kind);
    static uint32_t GetEnableCap(int32_t cap);
    static uint32_t GetMemoryBarrier(int32_t barrier);
    static uint32_t GetSRGBDecode(int32_t mode);
    // The vertex-attribute format key: kind, component count and format
    // OR-ed into one byte.
    static uint8_t GetVertexAttributeKey(int32_t kind, int32_t components, int32_t format);

private:
    // By topology: triangles, strip, quads (no GL mode), lines, line strip, points.
    static constexpr uint32_t kTopologies[] = { GL_TRIANGLES, GL_TRIANGLE_STRIP, kGLInvalidEnum, GL_LINES, GL_LINE_STRIP, GL_POINTS };

    void BuildFormats(const GraphicsCaps& caps, int32_t level);

    uint32_t m_FramebufferTargets[2];
    uint32_t m_Targets[6];
    // Further GL targets per dimension, and the map back from them.
    dynamic_array<uint32_t> m_FurtherTargets[6];
    struct TargetDimension
    {
        uint32_t key;
        int32_t dimension;
    };
    dynamic_array<TargetDimension> m_FurtherTargetDimensions;
    dynamic_array<TargetDimension> m_SamplerTypeDimensions;
    TextureFormatGL m_Formats[kGLFormatRowCount];
    int32_t m_DepthFormatRows[kGLDepthFormatCount];
    uint32_t m_VertexTypes[5];
    uint32_t m_BufferTargets[kGLBufferTargetCount];
    uint32_t m_ObjectIdentifiers[kGLObjectKindCount];
};
