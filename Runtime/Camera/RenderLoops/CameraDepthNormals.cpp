/*
 * Runs the replacement pass keyed on the "RenderType" tag, or nothing when the shader reference
 * resolves to null.
 */
#include "Runtime/Camera/RenderLoops/CameraDepthNormals.h"

#include "Runtime/Camera/RenderLoops/ReplacementPass.h"
#include "Runtime/Shaders/Serialized/Shader.h"

void RenderCameraDepthNormals(SharedRendererScene& scene, PPtr<Shader> shader, ShaderPassContext& context)
{
    if (Shader* resolved = shader)
        RenderSceneReplacement(scene, resolved, "RenderType", context);
}
