// The render-texture-format table of the caps: which formats a framebuffer
// can render into, by the context's rules and, where those allow it, by
// trying each format in a scratch framebuffer.
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GlesCapsInit.h"

bool ProbeRenderTextureFormat(GLFunctionTable& gl, GraphicsCaps& caps, int32_t format)
{
    const int32_t row = gl.GetTranslation().GetRenderTextureFormatRow(format, false);
    // A driver without the entry points answers no, as a failed probe does.
    if (row < 0 || gl.glGenTextures == nullptr || gl.glGenFramebuffers == nullptr || gl.glFramebufferTexture2D == nullptr)
        return false;
    uint32_t texture = gl.CreateTexture(GL_TEXTURE_2D, row, 1, 16, 16, 1);
    // Runs before the state cache knows the context's bindings: GL's own
    // binding is put back, so GL and the cache agree afterwards.
    GLint previous = 0;
    gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferTexture2D(caps.gles.drawFramebufferTarget, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
    const bool complete = gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    gl.glDeleteFramebuffers(1, &framebuffer);
    gl.DeleteTexture(texture);
    return complete;
}

void InitRenderTextureFormatCaps(GLFunctionTable& gl, GraphicsCaps& caps)
{
    const GlesCaps& gles = caps.gles;
    const int32_t level = gles.level;
    const bool desktop = gles.isDesktop;
    const bool es3 = level >= 2 && level <= 4;
    const auto ext = [&gl, &gles](const char* name) { return !gles.forceClamped && gl.QueryExtension(name); };
    const bool floatTargets = desktop || es3 || ext("GL_EXT_color_buffer_float") || ext("GL_ARB_texture_float") || ext("WEBGL_color_buffer_float");
    const bool halfTargets = desktop || es3 || ext("GL_EXT_color_buffer_half_float") || ext("GL_ARB_texture_float");
    const bool packedFloat = desktop || es3 || (ext("GL_APPLE_color_buffer_packed_float") && ext("GL_APPLE_texture_packed_float")) || ext("GL_EXT_packed_float");
    const bool rgb10a2 = level != 1 || ext("GL_EXT_texture_type_2_10_10_10_REV");
    const bool rg = SupportsRGTextures(gl, level, gles.forceClamped);
    const bool norm16 = desktop || ext("GL_EXT_texture_norm16");

    uint8_t* table = caps.supportsRenderTextureFormat;
    for (int32_t i = 0; i < kRenderTextureFormatCount; ++i)
        table[i] = 0;
    const auto probe = [&gl, &caps](int32_t format) { return ProbeRenderTextureFormat(gl, caps, format) ? 1 : 0; };
    table[0] = 1;
    table[1] = caps.hasDepthTextures;
    table[3] = caps.hasNativeShadowCompare;
    for (int32_t format : { 4, 5, 6 })
        table[format] = probe(format);
    if (rg && floatTargets)
    {
        table[12] = probe(12);
        table[14] = probe(14);
    }
    if (floatTargets)
        table[11] = probe(11);
    if (rg && halfTargets)
    {
        table[13] = probe(13);
        table[15] = probe(15);
    }
    if (halfTargets)
        table[2] = probe(2);
    if (rgb10a2)
        table[8] = probe(8);
    if (level != 1)
        for (int32_t format : { 17, 18, 19 })
            table[format] = probe(format);
    table[16] = rg;
    table[10] = norm16;
    table[23] = norm16;
    table[24] = level != 1;
    table[25] = rg ? table[19] : 0;
    if (packedFloat)
        table[22] = probe(22);

    // What render textures may be: every ES 3 level renders into cube faces,
    // volume slices and mips; multisampled surfaces are resolved, never
    // sampled directly; every format takes the sample counts up to the
    // context's maximum.
    caps.hasRenderToCubemap = true;
    caps.hasRenderTo3D = level != 1;
    caps.hasMipMappedRenderTextures = gles.hasFboRenderMipmap;
    caps.hasSampledDepthSurfaces = caps.hasDepthTextures;
    uint32_t sampleCounts = 0x2;
    for (int32_t samples = 2; caps.hasMsaaRenderTargets && samples <= gles.maxAASamples && samples <= 8; samples *= 2)
        sampleCounts |= 1u << samples;
    for (int32_t i = 0; i < kRenderTextureFormatCount; ++i)
        caps.renderTextureSampleCounts[i] = caps.renderTextureSampleCountsSRGB[i] = sampleCounts;
    for (uint32_t& counts : caps.depthSampleCounts)
        counts = sampleCounts;
}
