/*
 * Resolves the shader reference and passes the scene, tag name and pass context straight on to the
 * shared replacement pass.
 */
#include "Runtime/Rendering/RenderLoops/CameraDepthNormals.h"

#include "Runtime/Rendering/RenderLoops/ReplacementPass.h"
#include "Runtime/Shaders/Serialized/Shader.h"

void RenderCameraDepthNormals(SharedRendererScene& scene, PPtr<Shader> shader, ShaderPassContext& context)
{
    if (Shader* resolved = shader)
        RenderSceneReplacement(scene, resolved, "RenderType", context);
}
