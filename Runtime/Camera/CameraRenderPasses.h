#pragma once
// What camera rendering asks of the depth-pass code: the depth and
// depth-normals passes over the render's scene. Null until that code
// installs itself; the passes are then skipped (the textures are still
// made, cleared and bound).
#include <cstdint>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Shaders/ShaderTags.h"

class Shader;
class SharedRendererScene;
struct ShaderPassContext;

struct CameraRenderPasses
{
    // The depth pass over every node of the scene.
    void (*renderSceneDepth)(SharedRendererScene& scene, Shader* replacementShader, ShaderTag replacementTag, ShaderPassContext& context);
    // The replacement pass over every node of the scene with the shader
    // (a reference, resolved by the pass).
    void (*renderSceneReplacement)(SharedRendererScene& scene, PPtr<Shader> shader, const char* tag, ShaderPassContext& context);
};

const CameraRenderPasses* GetCameraRenderPasses();
// Installs (or, with null, removes) the passes; main thread.
void SetCameraRenderPasses(const CameraRenderPasses* passes);
