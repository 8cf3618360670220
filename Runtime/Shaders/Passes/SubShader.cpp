/*
 * Gathers passes under shared reference counts and works out from them what the subshader can do.
 * AddPass is the single way in for a pass here, used by both CreateCopy and FindPassesByName, and
 * the destructor gives each reference back. PostLoad then reads the light modes, tags and programs
 * of the passes, so it must run after they are added and again on a copy.
 */
#include "Runtime/Shaders/Passes/SubShader.h"
#include <cstring>
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RenderQueue.h"

namespace Varnith
{
namespace
{
// Vertex-lit, forward and deferred lighting.
const int32_t kLightingPathBits = 0b1101;
// Vertex-lit and forward, for subshaders whose passes all run always.
const int32_t kAlwaysPathMask = 5;
}

SubShader::SubShader()
    : passes(kMemShader), validPassCount(0), lod(0), pathMask(0), hasForwardAdd(false), forwardBaseOnlyDirectional(false), forwardAddShadows(false),
      hasLightingPasses(false), castsShadows(true), shadowCasterPass(-1), renderQueue(-1)
{
}

SubShader::~SubShader()
{
    for (Pass* pass : passes)
        pass->Release();
}

SubShader* SubShader::Create()
{
    return NewWithLabel<SubShader>(kMemShader);
}

void SubShader::Destroy(SubShader* subShader)
{
    if (subShader != nullptr)
        DeleteWithLabel(subShader, kMemShader);
}

SubShader* SubShader::CreateCopy(const SubShader& source)
{
    SubShader* copy = Create();
    for (Pass* pass : source.passes)
    {
        // The source keeps its own reference and AddPass takes one over without adding to the
        // count, so one is added first. Without it the two destructors would release the same
        // reference twice.
        pass->Retain();
        copy->AddPass(pass);
    }
    copy->tags = source.tags;
    copy->lod = source.lod;
    copy->castsShadows = source.castsShadows;
    copy->shadowCasterPass = source.shadowCasterPass;
    return copy;
}

void SubShader::AddPass(Pass* pass)
{
    passes.push_back(pass);
    // Counts the whole array as valid again, whatever smaller count was set before.
    validPassCount = static_cast<int32_t>(passes.size());
}

// out must be another subshader: appending to the array being walked could move it under the loop.
void SubShader::FindPassesByName(const char* name, SubShader& out) const
{
    for (Pass* pass : passes)
    {
        if (std::strcmp(pass->name.c_str(), name) != 0)
            continue;
        pass->Retain();
        out.AddPass(pass);
    }
}

// The index returned is into passes and stays right only while their order does. Both bounds are
// tested, so a validPassCount larger than the array does no harm.
int32_t SubShader::FindShadowCasterPass() const
{
    const ShaderTag lightMode = GetWellKnownShaderTags().lightMode;
    const ShaderTag shadowCaster = GetWellKnownShaderTags().shadowCaster;
    for (int32_t i = 0; i < validPassCount && i < static_cast<int32_t>(passes.size()); ++i)
    {
        if (FindTag(passes[static_cast<size_t>(i)]->tags, lightMode) == shadowCaster)
            return i;
    }
    return -1;
}

void SubShader::PostLoad(const Shader* shader)
{
    // These results are only ever added to in the loop, so a second run must start from nothing.
    pathMask = 0;
    hasForwardAdd = forwardBaseOnlyDirectional = forwardAddShadows = hasLightingPasses = false;
    bool hasAlwaysPass = false;
    const ShaderTag shadowSupport = GetWellKnownShaderTags().shadowSupport;
    for (const Pass* pass : passes)
    {
        const int32_t mode = pass->state.lightMode;
        const int32_t path = RenderingPathOfLightMode(mode);
        if (path >= 0)
            pathMask |= 1 << path;
        // Tests the mask gathered so far, so it stays true once set. Path 2 gives 1 << 2 = 4,
        // which is in 0b1101; path 1 gives 2, which is not.
        hasLightingPasses = hasLightingPasses || (pathMask & kLightingPathBits) != 0;
        if (mode == kLightModeAlways)
            hasAlwaysPass = true;
        else if (mode == kLightModeForwardBase && (pass->flags & Pass::kOnlyDirectionalFlag) != 0)
            forwardBaseOnlyDirectional = true;
        else if (mode == kLightModeForwardAdd)
        {
            hasForwardAdd = true;
            bool shadows = pass->tags.find(shadowSupport) != pass->tags.end();
            for (const Program* program : pass->state.programs)
                shadows = shadows || (program != nullptr && program->HasShadowVariants());
            forwardAddShadows = forwardAddShadows || shadows;
        }
    }
    // Always passes count only when no pass named a path; then bits 0 and 2 are set.
    // hasLightingPasses was settled in the loop and stays false in that case.
    if (pathMask == 0 && hasAlwaysPass)
        pathMask = kAlwaysPathMask;
    shadowCasterPass = FindShadowCasterPass();
    // The tag can only switch shadow casting off; a false value copied from a source subshader is
    // kept.
    if (FindTag(tags, GetWellKnownShaderTags().forceNoShadowCasting) == GetWellKnownShaderTags().trueValue)
        castsShadows = false;
    renderQueue = -1;
    ReadQueueTag(tags, shader, renderQueue);
}
}
