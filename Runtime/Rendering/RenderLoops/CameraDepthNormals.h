#pragma once
// The camera's depth-normals texture pass: the scene drawn with the
// depth-normals shader in place of each material's, by "RenderType".
#include "Runtime/Objects/BaseClasses/PPtr.h"

class Shader;
class SharedRendererScene;
struct ShaderPassContext;

// Nothing when the reference does not resolve to a shader.
void RenderCameraDepthNormals(SharedRendererScene& scene, PPtr<Shader> shader, ShaderPassContext& context);
