#pragma once
// One subshader: its passes (one reference each), tags, LOD and what the
// analysis finds: the rendering paths it serves, its forward and shadow
// passes, and its own render queue.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Shaders/Passes/ShaderTagMap.h"

class Shader;

namespace Varnith
{
class Pass;

enum { kRenderingPathCount = 6 };

class SubShader
{
public:
    SubShader();
    // Releases every pass.
    ~SubShader();
    SubShader(const SubShader&) = delete;
    SubShader& operator=(const SubShader&) = delete;

    static SubShader* Create();
    static void Destroy(SubShader* subShader);
    // A copy sharing the passes (one more reference each) with the tags,
    // LOD and shadow settings; the analysis fills the rest again.
    static SubShader* CreateCopy(const SubShader& source);

    // Takes the caller's reference.
    void AddPass(Pass* pass);
    // Appends every pass named exactly name to out, with a reference each.
    void FindPassesByName(const char* name, SubShader& out) const;
    // The first of the valid passes whose light mode is SHADOWCASTER, -1.
    int32_t FindShadowCasterPass() const;
    // Rendering paths, forward and shadow flags, shadow caster, the
    // shadow-casting tag and the queue (shader: for the queue message).
    void PostLoad(const Shader* shader);
    // Drops the passes the device cannot run, with every pass of a light
    // mode or rendering path that lost one. False when the subshader as a
    // whole cannot run: an unsupported pass without a light mode or of a
    // vertex-lit mode (passes left as they were), or no pass left.
    bool RemoveUnsupportedPasses(const core::string& shaderName);

    dynamic_array<Pass*> passes;
    int32_t validPassCount;
    ShaderTagMap tags;
    int32_t lod;
    int32_t pathMask;
    bool hasForwardAdd;
    bool forwardBaseOnlyDirectional;
    bool forwardAddShadows;
    bool hasLightingPasses;
    bool castsShadows;
    int32_t shadowCasterPass;
    int32_t renderQueue;
};
}
