#pragma once
// Filling the graphics capabilities for an OpenGL ES (or desktop GL) context:
// the level actually used, driver strings, GPU family, every capability flag
// and limit, the GPU program kinds, MSAA and the texture-format support.
#include <cstdint>

class GLFunctionTable;
struct GraphicsCaps;
struct GlesCaps;

// Writes the level actually used back into level and the caps.
void InitGlesCaps(GLFunctionTable& gl, GraphicsCaps& caps, int32_t& level);
// The render-texture-format table, probing formats in a scratch framebuffer
// on the current context.
void InitRenderTextureFormatCaps(GLFunctionTable& gl, GraphicsCaps& caps);
// Whether a 16 × 16 texture of the render-texture format makes a complete
// framebuffer; leaves no object or binding behind.
bool ProbeRenderTextureFormat(GLFunctionTable& gl, GraphicsCaps& caps, int32_t format);
// The GLES part of the process-wide caps; null before the first InitGlesCaps.
const GlesCaps* GetGlesCaps();

// Rules, each from the table, the level and the forced flag.
bool SupportsRGTextures(const GLFunctionTable& gl, int32_t level, bool forced);
bool SupportsMultisampledRenderToTexture(const GLFunctionTable& gl, int32_t level, bool forced);
bool SupportsTextureStorage(const GLFunctionTable& gl, int32_t level, bool forced, int32_t majorVersionFromString);
bool SupportsMultipleRenderTargets(const GLFunctionTable& gl, int32_t level, bool forced);
bool SupportsDisjointTimerQuery(const GLFunctionTable& gl, int32_t level, bool forced);
