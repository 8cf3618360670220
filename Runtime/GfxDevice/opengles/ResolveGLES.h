#pragma once
// Multisample resolves of the OpenGL ES device: whether reading a surface
// needs one, the resolve of a surface into another one's texture, the
// temporary resolved surfaces that copies and reads go through, and the
// depth resolve. Every routine restores the framebuffer bindings it changes.
#include <cstdint>
#include "Runtime/GfxDevice/opengles/GLFunctionTable.h"

class GfxDeviceGLES;
class GLTranslationTables;
struct RenderSurfaceBase;
struct RenderSurfaceGLES;

// The surface's row of the GL format table: its own (RGBA8 when it has
// none), or for a back buffer the row of the caps' default render-target
// format with the surface's sRGB flag.
int32_t GetSurfaceFormatIndexGLES(const GLTranslationTables& translation, const RenderSurfaceBase& surface);
// Whether the row stores sRGB-encoded colour.
bool IsSRGBFormatIndex(int32_t row);

// The channel layout of a row, from its GL format.
struct FormatChannelsGLES
{
    int32_t colors;
    bool alpha;
    bool known;
};
FormatChannelsGLES GetFormatChannels(const GLTranslationTables& translation, int32_t row);
// Both layouts known and the source has at least the destination's colour
// channels and alpha; an empty destination is covered only when allowEmpty.
bool SourceChannelsCover(const GLTranslationTables& translation, int32_t sourceRow, int32_t destinationRow, bool allowEmpty);

// False when the driver resolves implicitly or multisampled targets do not
// exist; with a destination and framebuffer blits, an sRGB mismatch needs
// one; else a multisampled source (GL_SAMPLE_BUFFERS for the back buffer).
bool NeedsResolveGLES(GLFunctionTable& table, const RenderSurfaceBase& source, const RenderSurfaceBase* destination);

// Resolves the whole of the destination's size from the source, which is
// one of the bound colour targets, into the destination's colour
// framebuffer.
void ResolveIntoSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceBase& destination, RenderSurfaceBase& source);

// A resolved copy of the source in the destination's format, bound for
// reading; null when no resolve is needed. The caller releases it.
RenderSurfaceGLES* CreateResolveSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceBase& source, const RenderSurfaceBase& destination);
// Restores the draw binding, forgets the surface's framebuffers, releases
// its GL objects and frees the record. Null does nothing.
void ReleaseResolveSurfaceGLES(GfxDeviceGLES& device, RenderSurfaceGLES* surface, const GLContextObject& drawBinding);

// Blits the bound depth over the destination's full size into the
// destination's depth framebuffer (only where framebuffer blits exist).
void ResolveDepthIntoTextureGLES(GfxDeviceGLES& device, RenderSurfaceBase& destination);
