/*
 * Turns the engine's small integer codes for formats, filters, blend states and the like into GL
 * enums. Fixed codes are read from constant arrays; values that depend on the driver are written
 * into the object by Build, which has to run before formats, targets or sampler types are looked
 * up. Formats take two steps: an engine format gives a row number, and the row gives the GL
 * formats, type and flags. The arrays and BuildFormats share these row numbers, so rows must not
 * move on one side alone. The array lookups index directly, so callers must pass codes within
 * range.
 */
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include <algorithm>
#include <cassert>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"

namespace
{
// Marks a code that has no GL value. It is also what an unavailable target holds, so it is
// compared against and must differ from the real enums.
const uint32_t X = kGLInvalidEnum;

// Engine texture format → format-table row (0: unsupported).
const int8_t kTextureFormatRows[kGLTextureFormatCount] = {
    0, 13, 20, 1, 3, 9, 27, 17, 5, 14, 39, 41, 43, 19, 7, 21, 22, 23, 24, 25, 27, 0, 28, 26, 47, 48, 45, 46, 0, 0,
    50, 54, 52, 56, 60, 58, 59, 0, 0, 0, 0, 68, 69, 70, 71, 62, 64, 66, 72, 74, 76, 78, 80, 82, 72, 74, 76, 78,
    80, 82, 0, 0, 31, 12
};

// Render-texture format → row; -1: none.
const int8_t kRenderTextureFormatRows[kGLRenderTextureFormatCount] = {
    3, 0, 23, 0, 17, 19, 18, 0, 11, 0, 16, 27, 25, 22, 24, 21, 12, 34, 33, 32, 7, -1, 29, 15, 30, 31
};

// Each entry names the source of red, green, blue and alpha. Entry 5 swaps red and blue and fixes
// alpha at one; entry 7 moves red into alpha, which suits alpha data kept in a one-channel red
// texture.
const uint32_t kSwizzles[9][4] = {
    { GL_ZERO, GL_ZERO, GL_ZERO, GL_ONE }, { GL_RED, GL_ZERO, GL_ZERO, GL_ONE }, { GL_RED, GL_GREEN, GL_ZERO, GL_ONE },
    { GL_RED, GL_GREEN, GL_BLUE, GL_ONE }, { GL_RED, GL_GREEN, GL_BLUE, GL_ALPHA }, { GL_BLUE, GL_GREEN, GL_RED, GL_ONE },
    { GL_BLUE, GL_GREEN, GL_RED, GL_ALPHA }, { GL_ZERO, GL_ZERO, GL_ZERO, GL_RED }, { GL_ALPHA, GL_RED, GL_GREEN, GL_BLUE }
};

// Codes 1 to 8 follow GL's own order from GL_NEVER to GL_ALWAYS; code 0 is GL_ALWAYS as well, so a
// zero code lets every comparison pass.
const uint32_t kCompareFunctions[] = { GL_ALWAYS, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS };
const uint32_t kStencilOperations[] = { GL_KEEP, GL_ZERO, GL_REPLACE, GL_INCR, GL_DECR, GL_INVERT, GL_INCR_WRAP, GL_DECR_WRAP };
const uint32_t kBlendFactors[] = { GL_ZERO, GL_ONE, GL_DST_COLOR, GL_SRC_COLOR, GL_ONE_MINUS_DST_COLOR, GL_SRC_ALPHA,
    GL_ONE_MINUS_SRC_COLOR, GL_DST_ALPHA, GL_ONE_MINUS_DST_ALPHA, GL_SRC_ALPHA_SATURATE, GL_ONE_MINUS_SRC_ALPHA };
// Codes 5 to 20 have no GL operation. The advanced KHR equations start at 21 with multiply and run
// to 35, so an entry added or dropped in the gap would shift them all.
const uint32_t kBlendOperations[36] = { GL_FUNC_ADD, GL_FUNC_SUBTRACT, GL_FUNC_REVERSE_SUBTRACT, GL_MIN, GL_MAX,
    X, X, X, X, X, X, X, X, X, X, X, X, X, X, X, X,
    GL_MULTIPLY_KHR, GL_SCREEN_KHR, GL_OVERLAY_KHR, GL_DARKEN_KHR, GL_LIGHTEN_KHR, GL_COLORDODGE_KHR, GL_COLORBURN_KHR,
    GL_HARDLIGHT_KHR, GL_SOFTLIGHT_KHR, GL_DIFFERENCE_KHR, GL_EXCLUSION_KHR, GL_HSL_HUE_KHR, GL_HSL_SATURATION_KHR,
    GL_HSL_COLOR_KHR, GL_HSL_LUMINOSITY_KHR };
const uint32_t kShaderStages[] = { GL_VERTEX_SHADER, GL_TESS_CONTROL_SHADER, GL_TESS_EVALUATION_SHADER, GL_GEOMETRY_SHADER, GL_FRAGMENT_SHADER, GL_COMPUTE_SHADER };
// Colour attachment n sits at n + 3: code 3 is attachment 0 and code 10 attachment 7. Code 1 has
// no buffer.
const uint32_t kAttachmentBuffers[] = { GL_NONE, X, GL_BACK, GL_COLOR_ATTACHMENT0, GL_COLOR_ATTACHMENT1, GL_COLOR_ATTACHMENT2,
    GL_COLOR_ATTACHMENT3, GL_COLOR_ATTACHMENT4, GL_COLOR_ATTACHMENT5, GL_COLOR_ATTACHMENT6, GL_COLOR_ATTACHMENT7 };
// The first index is 1 with mips and 0 without. Without mips filter 2 has no value, since blending
// between mips needs them.
const uint32_t kMinFilters[2][3] = { { GL_NEAREST, GL_LINEAR, X }, { GL_NEAREST_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_NEAREST, GL_LINEAR_MIPMAP_LINEAR } };
const uint32_t kMagFilters[] = { GL_NEAREST, GL_LINEAR, GL_LINEAR };
const uint32_t kWrapModes[] = { GL_REPEAT, GL_CLAMP_TO_EDGE };
const uint32_t kBlitMasks[] = { GL_COLOR_BUFFER_BIT, GL_DEPTH_BUFFER_BIT, GL_STENCIL_BUFFER_BIT, GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT };
const uint32_t kEnableCaps[kGLEnableCapCount] = { GL_BLEND, GL_CULL_FACE, GL_DEBUG_OUTPUT, GL_DEBUG_OUTPUT_SYNCHRONOUS, GL_DEPTH_TEST,
    GL_DITHER, GL_FRAMEBUFFER_SRGB_DESKTOP, GL_LINE_SMOOTH_DESKTOP, GL_MULTISAMPLE_DESKTOP, GL_POLYGON_OFFSET_FILL,
    GL_POLYGON_OFFSET_LINE_DESKTOP, GL_RASTERIZER_DISCARD, GL_SAMPLE_ALPHA_TO_COVERAGE, GL_SCISSOR_TEST, GL_STENCIL_TEST,
    GL_TEXTURE_CUBE_MAP_SEAMLESS_DESKTOP, GL_PROGRAM_POINT_SIZE_DESKTOP };
const uint32_t kMemoryBarriers[] = { GL_VERTEX_ATTRIB_ARRAY_BARRIER_BIT, GL_ELEMENT_ARRAY_BARRIER_BIT, GL_UNIFORM_BARRIER_BIT,
    GL_TEXTURE_FETCH_BARRIER_BIT, GL_SHADER_IMAGE_ACCESS_BARRIER_BIT, GL_COMMAND_BARRIER_BIT, GL_PIXEL_BUFFER_BARRIER_BIT,
    GL_TEXTURE_UPDATE_BARRIER_BIT, GL_BUFFER_UPDATE_BARRIER_BIT, GL_FRAMEBUFFER_BARRIER_BIT, GL_TRANSFORM_FEEDBACK_BARRIER_BIT,
    GL_ATOMIC_COUNTER_BARRIER_BIT, GL_SHADER_STORAGE_BARRIER_BIT };
const uint32_t kSRGBDecode[] = { GL_DECODE_EXT, GL_SKIP_DECODE_EXT };
// The three arrays give bits that GetVertexAttributeKey joins with or. Kinds use the lowest two
// bits, component counts the next two and formats the bits above; count 0 is the exception, as its
// 3 fills the kind bits.
const uint8_t kAttributeKindKeys[] = { 0, 1, 2 };
const uint8_t kAttributeComponentKeys[] = { 3, 0, 4, 8, 12 };
const uint8_t kAttributeFormatKeys[] = { 0, 16, 48, 32, 64 };

// GLSL sampler types by dimension 2-7, each list ended by 0.
const uint32_t kSamplerTypes[6][8] = {
    { GL_SAMPLER_2D, GL_SAMPLER_2D_SHADOW, GL_SAMPLER_2D_MULTISAMPLE, GL_INT_SAMPLER_2D, GL_INT_SAMPLER_2D_MULTISAMPLE,
        GL_UNSIGNED_INT_SAMPLER_2D, GL_UNSIGNED_INT_SAMPLER_2D_MULTISAMPLE, 0 },
    { GL_SAMPLER_3D, GL_INT_SAMPLER_3D, GL_UNSIGNED_INT_SAMPLER_3D, 0 },
    { GL_SAMPLER_CUBE, GL_SAMPLER_CUBE_SHADOW, GL_INT_SAMPLER_CUBE, GL_UNSIGNED_INT_SAMPLER_CUBE, 0 },
    { GL_SAMPLER_2D_ARRAY, 0 },
    { GL_SAMPLER_CUBE_MAP_ARRAY, 0 },
    { GL_SAMPLER_BUFFER, GL_INT_SAMPLER_BUFFER, GL_UNSIGNED_INT_SAMPLER_BUFFER, 0 }
};

struct InternalFormatRow
{
    uint32_t internalFormat;
    int32_t row;
};

// GL internal formats of the rows; a format of no row is RGBA8's row 3.
const InternalFormatRow kInternalFormatRows[] = {
    { GL_ALPHA, 13 }, { GL_ALPHA8_EXT, 13 }, { GL_ALPHA16_DESKTOP, 14 }, { GL_RGB8, 1 }, { GL_RGBA4, 19 }, { GL_RGB5_A1, 18 },
    { GL_RGB10_A2, 11 }, { GL_RGBA16_EXT, 16 }, { GL_DEPTH_COMPONENT16, 35 }, { GL_DEPTH_COMPONENT16_NONLINEAR_NV, 35 },
    { GL_DEPTH_COMPONENT24, 36 }, { GL_DEPTH24_STENCIL8, 36 }, { GL_R16_EXT, 14 }, { GL_R16F, 21 }, { GL_RG16_EXT, 15 },
    { GL_R32F, 24 }, { GL_RG16F, 22 }, { GL_RG32F, 25 }, { GL_RGBA32F, 27 }, { GL_RGB32F, 26 }, { GL_RGBA16F, 23 },
    { GL_RGB9_E5, 28 }, { GL_R11F_G11F_B10F, 29 }, { GL_SRGB8, 2 }, { GL_SRGB_ALPHA_EXT, 4 }, { GL_SRGB8_ALPHA8, 4 },
    { GL_RGB565, 17 }, { GL_BGRA8_EXT, 7 }, { GL_RG8, 31 },
    { GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 39 }, { GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, 40 }, { GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 41 },
    { GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, 42 }, { GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 43 }, { GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, 44 },
    { GL_COMPRESSED_RED_RGTC1_EXT, 45 }, { GL_COMPRESSED_RED_GREEN_RGTC2_EXT, 46 }, { GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT_EXT, 47 },
    { GL_COMPRESSED_RGBA_BPTC_UNORM_EXT, 48 }, { GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM_EXT, 49 },
    { GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 50 }, { GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT, 51 }, { GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 52 },
    { GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT, 53 }, { GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 54 }, { GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT, 55 },
    { GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 56 }, { GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT, 57 }, { GL_ATC_RGB_AMD, 58 },
    { GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 59 }, { GL_ETC1_RGB8_OES, 60 }, { GL_COMPRESSED_RGB8_ETC2, 62 }, { GL_COMPRESSED_SRGB8_ETC2, 63 },
    { GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2, 64 }, { GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, 65 },
    { GL_COMPRESSED_RGBA8_ETC2_EAC, 66 }, { GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC, 67 }, { GL_COMPRESSED_R11_EAC, 68 },
    { GL_COMPRESSED_SIGNED_R11_EAC, 69 }, { GL_COMPRESSED_RG11_EAC, 70 }, { GL_COMPRESSED_SIGNED_RG11_EAC, 71 },
    { GL_COMPRESSED_RGBA_ASTC_4x4_KHR, 72 }, { GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR, 73 }, { GL_COMPRESSED_RGBA_ASTC_5x5_KHR, 74 },
    { GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR, 75 }, { GL_COMPRESSED_RGBA_ASTC_6x6_KHR, 76 }, { GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR, 77 },
    { GL_COMPRESSED_RGBA_ASTC_8x8_KHR, 78 }, { GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR, 79 }, { GL_COMPRESSED_RGBA_ASTC_10x10_KHR, 80 },
    { GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR, 81 }, { GL_COMPRESSED_RGBA_ASTC_12x12_KHR, 82 }, { GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR, 83 }
};

uint32_t Pick(bool condition, uint32_t yes, uint32_t no)
{
    return condition ? yes : no;
}

bool IsDesktopLevel(int32_t level)
{
    return level >= 5;
}
}

GLTranslationTables::GLTranslationTables()
    : m_FramebufferTargets{ GL_FRAMEBUFFER, GL_FRAMEBUFFER }, m_Targets{ X, X, X, X, X, X }, m_Formats(),
      m_DepthFormatRows{ 0, 35, 36 }, m_VertexTypes(), m_BufferTargets(), m_ObjectIdentifiers()
{
}

// Writes rows 0 to 83 in full, so a second call leaves nothing of the first in them. A row holds
// internal format, external format, type, flags, then two numbers; in rows 1 to 34 the last one is
// the bytes per texel, such as 4 for RGBA8 and 16 for RGBA32F. Compressed rows have no external
// format or type.
void GLTranslationTables::BuildFormats(const GraphicsCaps& caps, int32_t level)
{
    const GlesCaps& gles = caps.gles;
    const uint32_t S = gles.hasTextureStorage ? TextureFormatGL::kImmutableStorage : 0u;
    const bool e2 = level == 1;
    // ES 2's glTexImage2D wants the unsized external format as the internal one too, so without
    // texture storage the sRGB and BGRA formats below take their unsized forms.
    const bool e2u = e2 && !gles.hasTextureStorage;
    const bool srgb = caps.hasSrgb;
    const bool bgra = gles.textureSwizzleMode == 1;
    const bool r8a = gles.textureSwizzleMode == 2;
    // ES 2's extension gave half floats a different enum value from the one in ES 3 and desktop
    // GL.
    const uint32_t half = e2 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    const uint32_t s3tc = gles.s3tcWithoutImmutableStorage ? TextureFormatGL::kCompressed : (S | TextureFormatGL::kCompressed);
    const uint32_t etc = gles.etcWithoutImmutableStorage ? 0x3u : (S | 0x3u);
    const uint32_t compressed = S | TextureFormatGL::kCompressed;
    const uint32_t srgbRGB = e2u ? GL_SRGB_EXT : GL_SRGB8;
    const uint32_t srgbRGBExternal = e2u && srgb ? GL_SRGB_EXT : GL_RGB;
    const uint32_t srgbRGBA = e2u ? GL_SRGB_ALPHA_EXT : GL_SRGB8_ALPHA8;
    const uint32_t srgbRGBAExternal = e2u && srgb ? GL_SRGB_ALPHA_EXT : GL_RGBA;
    // With swizzle mode 1 the data is handed over as GL_BGRA_EXT: desktop levels store it as
    // RGBA8, ES as GL_BGRA8_EXT with texture storage and as unsized GL_BGRA_EXT without. In other
    // modes the data is declared as RGBA.
    const uint32_t bgraInternal = bgra ? (IsDesktopLevel(level) ? GL_RGBA8 : (gles.hasTextureStorage ? GL_BGRA8_EXT : GL_BGRA_EXT)) : (e2u ? GL_RGBA : GL_RGBA8);
    const uint32_t bgraExternal = bgra ? GL_BGRA_EXT : GL_RGBA;
    const uint32_t depth16 = gles.hasNvDepthNonlinear ? GL_DEPTH_COMPONENT16_NONLINEAR_NV : GL_DEPTH_COMPONENT16;

    TextureFormatGL* f = m_Formats;
    f[0] = TextureFormatGL{ 0, 0, 0, 0, 0, 0 };
    f[1] = { GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, S, 3, 3 };
    f[2] = { srgbRGB, srgbRGBExternal, GL_UNSIGNED_BYTE, S, 3, 3 };
    f[3] = { GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, S, 4, 4 };
    f[4] = { srgbRGBA, srgbRGBAExternal, GL_UNSIGNED_BYTE, S, 4, 4 };
    f[5] = { GL_RGB8, GL_RGB, GL_UNSIGNED_BYTE, S, 5, 3 };
    f[6] = { srgbRGB, srgbRGBExternal, GL_UNSIGNED_BYTE, S, 5, 3 };
    f[7] = { bgraInternal, bgraExternal, GL_UNSIGNED_BYTE, S, 6, 4 };
    f[8] = { srgbRGBA, bgraExternal, GL_UNSIGNED_BYTE, S, 6, 4 };
    f[9] = { GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE, S, 8, 4 };
    f[10] = { srgbRGBA, GL_RGBA, GL_UNSIGNED_BYTE, S, 8, 4 };
    f[11] = { GL_RGB10_A2, GL_RGBA, GL_UNSIGNED_INT_2_10_10_10_REV, S, 4, 4 };
    f[12] = { GL_R8, GL_RED, GL_UNSIGNED_BYTE, S, 1, 1 };
    // In swizzle mode 2 alpha lives in a red texture, R8 with GL_RED; otherwise the row is
    // GL_ALPHA. GL_ALPHA is unsized and immutable storage needs a sized format, so mode 0 leaves
    // the flag out; level 1 leaves it out in any mode.
    f[13] = { Pick(r8a, GL_R8, GL_ALPHA), Pick(r8a, GL_RED, GL_ALPHA), GL_UNSIGNED_BYTE, (!e2 && gles.textureSwizzleMode != 0) ? S : 0u, 7, 1 };
    f[14] = { GL_R16_EXT, GL_RED, GL_UNSIGNED_SHORT, S, 7, 2 };
    f[15] = { GL_RG16_EXT, GL_RG, GL_UNSIGNED_SHORT, S, 2, 4 };
    f[16] = { GL_RGBA16_EXT, GL_RGBA, GL_UNSIGNED_SHORT, S, 4, 8 };
    f[17] = { GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, S, 3, 2 };
    f[18] = { GL_RGB5_A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, S, 4, 2 };
    f[19] = { GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 4, 2 };
    f[20] = { GL_RGBA4, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, S, 6, 2 };
    f[21] = { GL_R16F, GL_RED, half, S | TextureFormatGL::kHalf, 1, 2 };
    f[22] = { GL_RG16F, GL_RG, half, S | TextureFormatGL::kHalf, 2, 4 };
    f[23] = { GL_RGBA16F, GL_RGBA, half, S | TextureFormatGL::kHalf, 4, 8 };
    f[24] = { GL_R32F, GL_RED, GL_FLOAT, S | TextureFormatGL::kFloat, 1, 4 };
    f[25] = { GL_RG32F, GL_RG, GL_FLOAT, S | TextureFormatGL::kFloat, 2, 8 };
    f[26] = { GL_RGB32F, GL_RGB, GL_FLOAT, S | TextureFormatGL::kFloat, 3, 12 };
    f[27] = { GL_RGBA32F, GL_RGBA, GL_FLOAT, S | TextureFormatGL::kFloat, 4, 16 };
    f[28] = { GL_RGB9_E5, GL_RGB, GL_UNSIGNED_INT_5_9_9_9_REV, S, 3, 4 };
    f[29] = { GL_R11F_G11F_B10F, GL_RGB, GL_UNSIGNED_INT_10F_11F_11F_REV, S, 3, 4 };
    f[30] = { GL_RGBA16UI, GL_RGBA_INTEGER, GL_UNSIGNED_SHORT, S | TextureFormatGL::kInteger, 4, 8 };
    f[31] = { GL_RG8, GL_RG, GL_UNSIGNED_BYTE, S, 2, 2 };
    f[32] = { GL_R32I, GL_RED_INTEGER, GL_INT, S | TextureFormatGL::kInteger, 1, 4 };
    f[33] = { GL_RG32I, GL_RG_INTEGER, GL_INT, S | TextureFormatGL::kInteger, 2, 8 };
    f[34] = { GL_RGBA32I, GL_RGBA_INTEGER, GL_INT, S | TextureFormatGL::kInteger, 4, 16 };
    f[35] = { depth16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, S | TextureFormatGL::kDepth, 4, 2 };
    // Row 36 takes the first depth format the caps allow: packed depth and stencil, then 24-bit
    // depth, then the 16-bit format of row 35. The flags and the last two values are the same in
    // all three cases, so they do not tell which one was taken.
    if (gles.hasPackedDepthStencil)
        f[36] = { GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8, S | 0x18u, 4, 3 };
    else if (gles.hasDepth24)
        f[36] = { GL_DEPTH_COMPONENT24, GL_DEPTH_COMPONENT, GL_UNSIGNED_BYTE, S | 0x18u, 4, 3 };
    else
        f[36] = { depth16, GL_DEPTH_COMPONENT, GL_UNSIGNED_SHORT, S | 0x18u, 4, 3 };
    f[37] = { GL_STENCIL_INDEX8, 0, 0, S | TextureFormatGL::kStencil, 4, 1 };
    f[38] = { GL_COVERAGE_COMPONENT4_NV, 0, 0, S, 4, 0 };
    f[39] = { GL_COMPRESSED_RGB_S3TC_DXT1_EXT, 0, 0, s3tc, 3, 8 };
    // Without sRGB support the sRGB row repeats its linear neighbour, so a row number from
    // GetSRGBTwin still names a real format; the colours are then read without conversion.
    f[40] = { Pick(srgb, GL_COMPRESSED_SRGB_S3TC_DXT1_EXT, GL_COMPRESSED_RGB_S3TC_DXT1_EXT), 0, 0, s3tc, 3, 8 };
    f[41] = { GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0, s3tc, 4, 16 };
    f[42] = { Pick(srgb, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT3_EXT, GL_COMPRESSED_RGBA_S3TC_DXT3_EXT), 0, 0, s3tc, 4, 16 };
    f[43] = { GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0, s3tc, 4, 16 };
    f[44] = { Pick(srgb, GL_COMPRESSED_SRGB_ALPHA_S3TC_DXT5_EXT, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT), 0, 0, s3tc, 4, 16 };
    f[45] = { GL_COMPRESSED_RED_RGTC1_EXT, 0, 0, compressed, 1, 8 };
    f[46] = { GL_COMPRESSED_RED_GREEN_RGTC2_EXT, 0, 0, compressed, 2, 16 };
    f[47] = { GL_COMPRESSED_RGB_BPTC_UNSIGNED_FLOAT_EXT, 0, 0, compressed, 3, 16 };
    f[48] = { GL_COMPRESSED_RGBA_BPTC_UNORM_EXT, 0, 0, compressed, 4, 16 };
    f[49] = { Pick(srgb, GL_COMPRESSED_SRGB_ALPHA_BPTC_UNORM_EXT, GL_COMPRESSED_RGBA_BPTC_UNORM_EXT), 0, 0, compressed, 4, 16 };
    f[50] = { GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, 0, compressed, 3, 32 };
    f[51] = { Pick(srgb, GL_COMPRESSED_SRGB_PVRTC_2BPPV1_EXT, GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG), 0, 0, compressed, 3, 32 };
    f[52] = { GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, 0, compressed, 3, 32 };
    f[53] = { Pick(srgb, GL_COMPRESSED_SRGB_PVRTC_4BPPV1_EXT, GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG), 0, 0, compressed, 3, 32 };
    f[54] = { GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, 0, compressed, 4, 32 };
    f[55] = { Pick(srgb, GL_COMPRESSED_SRGB_ALPHA_PVRTC_2BPPV1_EXT, GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG), 0, 0, compressed, 4, 32 };
    f[56] = { GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, 0, compressed, 4, 32 };
    f[57] = { Pick(srgb, GL_COMPRESSED_SRGB_ALPHA_PVRTC_4BPPV1_EXT, GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG), 0, 0, compressed, 4, 32 };
    f[58] = { GL_ATC_RGB_AMD, 0, 0, compressed, 3, 8 };
    f[59] = { GL_ATC_RGBA_INTERPOLATED_ALPHA_AMD, 0, 0, compressed, 4, 16 };
    // Level 1 uses ETC1 for the linear and the sRGB row alike. Other levels use ETC2 RGB8, whose
    // decoders read ETC1 data too.
    f[60] = { Pick(e2, GL_ETC1_RGB8_OES, GL_COMPRESSED_RGB8_ETC2), 0, 0, etc, 3, 16 };
    f[61] = { Pick(e2, GL_ETC1_RGB8_OES, GL_COMPRESSED_SRGB8_ETC2), 0, 0, etc, 3, 16 };
    const uint32_t etc2[6] = { GL_COMPRESSED_RGB8_ETC2, GL_COMPRESSED_SRGB8_ETC2, GL_COMPRESSED_RGB8_PUNCHTHROUGH_ALPHA1_ETC2,
        GL_COMPRESSED_SRGB8_PUNCHTHROUGH_ALPHA1_ETC2, GL_COMPRESSED_RGBA8_ETC2_EAC, GL_COMPRESSED_SRGB8_ALPHA8_ETC2_EAC };
    // Rows 62 to 67. The first two are RGB and the rest carry alpha; the first four have 8-byte
    // blocks, the EAC pair 16. For i = 4, row 66 becomes RGBA8 ETC2 with 4 and 16.
    for (int i = 0; i < 6; ++i)
        f[62 + i] = { etc2[i], 0, 0, etc, i < 2 ? 3u : 4u, i < 4 ? 8u : 16u };
    const uint32_t eac[4] = { GL_COMPRESSED_R11_EAC, GL_COMPRESSED_SIGNED_R11_EAC, GL_COMPRESSED_RG11_EAC, GL_COMPRESSED_SIGNED_RG11_EAC };
    for (int i = 0; i < 4; ++i)
        f[68 + i] = { eac[i], 0, 0, etc, i < 2 ? 1u : 2u, i < 2 ? 8u : 16u };
    const uint32_t astc[12] = { GL_COMPRESSED_RGBA_ASTC_4x4_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_4x4_KHR, GL_COMPRESSED_RGBA_ASTC_5x5_KHR,
        GL_COMPRESSED_SRGB8_ALPHA8_ASTC_5x5_KHR, GL_COMPRESSED_RGBA_ASTC_6x6_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_6x6_KHR,
        GL_COMPRESSED_RGBA_ASTC_8x8_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_8x8_KHR, GL_COMPRESSED_RGBA_ASTC_10x10_KHR,
        GL_COMPRESSED_SRGB8_ALPHA8_ASTC_10x10_KHR, GL_COMPRESSED_RGBA_ASTC_12x12_KHR, GL_COMPRESSED_SRGB8_ALPHA8_ASTC_12x12_KHR };
    // Rows 72 to 83. An ASTC block is 16 bytes whatever its footprint, so the rows differ in the
    // format alone; even i are linear, odd ones sRGB.
    for (int i = 0; i < 12; ++i)
        f[72 + i] = { astc[i], 0, 0, compressed, 4, 16 };
}

// Can run again after the caps change, as the tests do: fixed-size tables are overwritten and the
// sampler list is cleared first. Targets from AddFurtherTarget are not touched and stay.
void GLTranslationTables::Build(const GraphicsCaps& caps, int32_t level)
{
    const GlesCaps& gles = caps.gles;
    BuildFormats(caps, level);
    m_Targets[0] = GL_TEXTURE_2D;
    m_Targets[1] = caps.has3DTextures ? GL_TEXTURE_3D : X;
    m_Targets[2] = GL_TEXTURE_CUBE_MAP;
    m_Targets[3] = caps.has2DArrayTextures ? GL_TEXTURE_2D_ARRAY : X;
    m_Targets[4] = caps.hasCubeArrayTextures ? GL_TEXTURE_CUBE_MAP_ARRAY : X;
    m_Targets[5] = gles.hasTextureBuffers ? GL_TEXTURE_BUFFER : X;
    m_SamplerTypeDimensions.clear();
    for (int32_t d = 0; d < 6; ++d)
    {
        if (m_Targets[d] == X)
            continue;
        for (int i = 0; kSamplerTypes[d][i] != 0; ++i)
            m_SamplerTypeDimensions.push_back(TargetDimension{ kSamplerTypes[d][i], d + 2 });
    }
    // GetDimensionOfSamplerType searches by halving, which needs ascending keys; the lists above
    // are in dimension order, not key order.
    std::sort(m_SamplerTypeDimensions.begin(), m_SamplerTypeDimensions.end(),
        [](const TargetDimension& a, const TargetDimension& b) { return a.key < b.key; });

    m_VertexTypes[0] = GL_FLOAT;
    m_VertexTypes[1] = level == 1 ? GL_HALF_FLOAT_OES : GL_HALF_FLOAT;
    m_VertexTypes[2] = GL_UNSIGNED_BYTE;
    m_VertexTypes[3] = GL_BYTE;
    m_VertexTypes[4] = GL_UNSIGNED_INT;
    const uint32_t bufferTargets[kGLBufferTargetCount] = { GL_ELEMENT_ARRAY_BUFFER, GL_ARRAY_BUFFER, GL_COPY_WRITE_BUFFER,
        GL_COPY_READ_BUFFER, GL_DISPATCH_INDIRECT_BUFFER, GL_DRAW_INDIRECT_BUFFER, GL_UNIFORM_BUFFER, GL_TRANSFORM_FEEDBACK_BUFFER,
        GL_SHADER_STORAGE_BUFFER, GL_ATOMIC_COUNTER_BUFFER };
    std::copy(bufferTargets, bufferTargets + kGLBufferTargetCount, m_BufferTargets);
    const uint32_t khr[5] = { GL_BUFFER, GL_SHADER, GL_PROGRAM, GL_VERTEX_ARRAY, GL_QUERY };
    const uint32_t ext[5] = { GL_BUFFER_OBJECT_EXT, GL_SHADER_OBJECT_EXT, GL_PROGRAM_OBJECT_EXT, GL_VERTEX_ARRAY_OBJECT_EXT, GL_QUERY_OBJECT_EXT };
    // KHR_debug and EXT_debug_label use different enums for these five kinds of object; the five
    // below are the same for both.
    for (int i = 0; i < 5; ++i)
        m_ObjectIdentifiers[i] = gles.hasKhrDebug ? khr[i] : ext[i];
    m_ObjectIdentifiers[5] = GL_TRANSFORM_FEEDBACK;
    m_ObjectIdentifiers[6] = GL_SAMPLER;
    m_ObjectIdentifiers[7] = GL_TEXTURE;
    m_ObjectIdentifiers[8] = GL_RENDERBUFFER;
    m_ObjectIdentifiers[9] = GL_FRAMEBUFFER;
    // Slot 0 is for drawing and slot 1 for reading. Without MSAA resolve both are GL_FRAMEBUFFER,
    // so a bind through one slot also replaces what the other had bound.
    m_FramebufferTargets[0] = gles.hasMsaaResolve ? GL_DRAW_FRAMEBUFFER : GL_FRAMEBUFFER;
    m_FramebufferTargets[1] = gles.hasMsaaResolve ? GL_READ_FRAMEBUFFER : GL_FRAMEBUFFER;
}

int32_t GLTranslationTables::GetTextureFormatRow(int32_t format, bool sRGB) const
{
    // Plain reads: the texture code refuses formats outside the table first.
    assert(format >= 0 && format < kGLTextureFormatCount);
    // Unsupported formats give row 0, which has no sRGB twin and stays 0. Format 4 is row 3, or 4
    // with sRGB; format 7 is row 17 either way.
    const int32_t row = kTextureFormatRows[format];
    return sRGB ? GetSRGBTwin(row) : row;
}

int32_t GLTranslationTables::GetRenderTextureFormatRow(int32_t format, bool sRGB) const
{
    assert(format >= 0 && format < kGLRenderTextureFormatCount);
    // Row -1 means there is no such render texture and is passed on as it is; format 21 is the
    // case in the table.
    const int32_t row = kRenderTextureFormatRows[format];
    return sRGB && row >= 0 ? GetSRGBTwin(row) : row;
}

// An sRGB row lies right after its linear one, so the twin is row + 1: 43 gives 44. Rows without a
// twin, such as 45, come back unchanged, and so does a row that is sRGB already. A new pair of
// rows has to be listed here as well.
int32_t GLTranslationTables::GetSRGBTwin(int32_t row)
{
    switch (row)
    {
        case 1: case 3: case 5: case 7: case 9: case 39: case 41: case 43: case 48: case 50: case 52: case 54: case 56:
        case 60: case 62: case 64: case 66: case 72: case 74: case 76: case 78: case 80: case 82:
            return row + 1;
        default:
            return row;
    }
}

int32_t GLTranslationTables::GetFormatRowOfInternalFormat(uint32_t internalFormat)
{
    // Walks the list in order, so the entries need no sorting. GL_RGBA8 is not listed and reaches
    // row 3 through the fallback, as any unknown format does; GL_RGB8 gives 1.
    for (const InternalFormatRow& entry : kInternalFormatRows)
    {
        if (entry.internalFormat == internalFormat)
            return entry.row;
    }
    return 3;
}

const uint32_t* GLTranslationTables::GetSwizzle(uint32_t index)
{
    return kSwizzles[index];
}

// Without the main target the count is 0, even if further ones were added. With 2D plus one
// further target it is 2.
int32_t GLTranslationTables::GetTargetCount(int32_t dimension) const
{
    if (m_Targets[dimension - 2] == X)
        return 0;
    return 1 + static_cast<int32_t>(m_FurtherTargets[dimension - 2].size());
}

uint32_t GLTranslationTables::GetTargetAt(int32_t dimension, int32_t index) const
{
    return index == 0 ? m_Targets[dimension - 2] : m_FurtherTargets[dimension - 2][static_cast<size_t>(index - 1)];
}

// Kept in two places: by dimension for GetTargetAt, and flat for the way back in
// GetDimensionOfTarget. Nothing looks for duplicates, so a target added twice is counted twice.
void GLTranslationTables::AddFurtherTarget(int32_t dimension, uint32_t target)
{
    m_FurtherTargets[dimension - 2].push_back(target);
    m_FurtherTargetDimensions.push_back(TargetDimension{ target, dimension });
}

int32_t GLTranslationTables::GetDimensionOfTarget(uint32_t target) const
{
    for (int32_t d = 0; d < 6; ++d)
    {
        // An unavailable dimension holds X, so without the second test a search for X would report
        // the first such dimension.
        if (m_Targets[d] == target && target != X)
            return d + 2;
    }
    for (const TargetDimension& entry : m_FurtherTargetDimensions)
    {
        if (entry.key == target)
            return entry.dimension;
    }
    return -1;
}

int32_t GLTranslationTables::GetDimensionOfSamplerType(uint32_t samplerType) const
{
    // Finds the first key not below the type; it is a hit only if the key is equal, so a type
    // between two keys or past the end gives -1. GL_SAMPLER_CUBE_SHADOW gives 4.
    const TargetDimension* it = std::lower_bound(m_SamplerTypeDimensions.begin(), m_SamplerTypeDimensions.end(), samplerType,
        [](const TargetDimension& entry, uint32_t key) { return entry.key < key; });
    return it != m_SamplerTypeDimensions.end() && it->key == samplerType ? it->dimension : -1;
}

// From here on the code indexes the array without a check. Some entries are kGLInvalidEnum, which
// is returned as it is: blend operation 5, attachment buffer 1 and filter 2 without mips.
uint32_t GLTranslationTables::GetCompareFunction(int32_t function) { return kCompareFunctions[function]; }
uint32_t GLTranslationTables::GetStencilOperation(int32_t operation) { return kStencilOperations[operation]; }
uint32_t GLTranslationTables::GetBlendFactor(int32_t factor) { return kBlendFactors[factor]; }
uint32_t GLTranslationTables::GetBlendOperation(int32_t operation) { return kBlendOperations[operation]; }
uint32_t GLTranslationTables::GetShaderStage(int32_t stage) { return kShaderStages[stage]; }
uint32_t GLTranslationTables::GetAttachmentBuffer(int32_t buffer) { return kAttachmentBuffers[buffer]; }
uint32_t GLTranslationTables::GetMinFilter(int32_t filter, bool mipmaps) { return kMinFilters[mipmaps ? 1 : 0][filter]; }
uint32_t GLTranslationTables::GetMagFilter(int32_t filter) { return kMagFilters[filter]; }
uint32_t GLTranslationTables::GetWrapMode(int32_t mode) { return kWrapModes[mode]; }
uint32_t GLTranslationTables::GetBlitMask(int32_t kind) { return kBlitMasks[kind]; }
uint32_t GLTranslationTables::GetEnableCap(int32_t cap) { return kEnableCaps[cap]; }
uint32_t GLTranslationTables::GetMemoryBarrier(int32_t barrier) { return kMemoryBarriers[barrier]; }
uint32_t GLTranslationTables::GetSRGBDecode(int32_t mode) { return kSRGBDecode[mode]; }

uint8_t GLTranslationTables::GetVertexAttributeKey(int32_t kind, int32_t components, int32_t format)
{
    // Kind 1, three components and format 2 give 1 | 8 | 48 = 57. With zero components the low
    // bits are 3 for kinds 0, 1 and 2 alike, so the key no longer tells the kind.
    return static_cast<uint8_t>(kAttributeKindKeys[kind] | kAttributeComponentKeys[components] | kAttributeFormatKeys[format]);
}
