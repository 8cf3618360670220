#pragma once
// What camera rendering asks of the blit, image-filter and depth-pass code:
// the filter chains, the depth and depth-normals passes over the render's
// scene, and the copy of the screen under a viewport. Null until that code
// installs itself; the steps are then skipped.
#include <cstdint>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Shaders/ShaderTags.h"

class RenderTexture;
class Shader;
class SharedRendererScene;
struct RectInt;
struct RenderLoop;
struct ShaderPassContext;

struct CameraRenderPasses
{
    // Runs the loop's opaque or final filter chain; the texture holding the
    // result (null: the back buffer).
    RenderTexture* (*runImageFilters)(RenderLoop& loop, bool opaque, ShaderPassContext& context);
    // The depth pass over every node of the scene.
    void (*renderSceneDepth)(SharedRendererScene& scene, Shader* replacementShader, ShaderTag replacementTag, ShaderPassContext& context);
    // The replacement pass over every node of the scene with the shader
    // (a reference, resolved by the pass).
    void (*renderSceneReplacement)(SharedRendererScene& scene, PPtr<Shader> shader, const char* tag, ShaderPassContext& context);
    // Copies the rectangle of the active target into the texture at (0, 0).
    void (*grabPixels)(RenderTexture& texture, const RectInt& rect);
    // The plain copy of source into destination (null: the back buffer).
    void (*blitTexture)(RenderTexture* source, RenderTexture* destination);
    // Switches the texture's multisampled surfaces to their resolved buffers.
    void (*useResolvedSurfaces)(RenderTexture* texture);
};

const CameraRenderPasses* GetCameraRenderPasses();
// Installs (or, with null, removes) the passes; main thread.
void SetCameraRenderPasses(const CameraRenderPasses* passes);
