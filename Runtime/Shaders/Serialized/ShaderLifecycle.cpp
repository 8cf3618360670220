/*
 * Takes a loaded shader from parsed form to usable runtime shader and back out again at
 * destruction. The threaded step only detaches the default runtime shader and asks for a parse;
 * the main-thread step then runs Parse and PostLoad, or queues the shader while there is no
 * device. The default runtime shader is shared between shaders, so comparing against it decides
 * who owns what m_RuntimeShader points to. The remaining queries read the built result and
 * tolerate its absence.
 */
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Shaders/Build/ShaderBuild.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Runtime/Shaders/Keywords/ShaderTags.h"

namespace
{
ImmediatePassRecord* s_ImmediatePassRecord = nullptr;
}

void Shader::SetImmediatePassRecord(ImmediatePassRecord* record)
{
    s_ImmediatePassRecord = record;
}

void Shader::FailImmediatePassIfRecorded() const
{
    // Matched by instance ID; a record made for another shader is left untouched.
    if (s_ImmediatePassRecord != nullptr && s_ImmediatePassRecord->shaderInstanceID == GetInstanceID())
        s_ImmediatePassRecord->result = -1;
}

void Shader::ClearShadowCasterPass()
{
    m_ShadowCasterPass = nullptr;
    m_ShadowCasterPassIndex = 0;
}

void Shader::FindShadowCasterPass()
{
    ClearShadowCasterPass();
    if (m_RuntimeShader == nullptr)
        return;
    const WellKnownShaderTags& wellKnown = Varnith::GetWellKnownShaderTags();
    // The first match in subshader order wins. The index kept is the pass's place within its own
    // subshader: with subshaders of 2 and 3 passes and the caster second in the latter, it is 1,
    // not 3.
    for (const Varnith::SubShader* subShader : m_RuntimeShader->subShaders)
    {
        for (size_t i = 0; i < subShader->passes.size(); ++i)
        {
            if (Varnith::FindTag(subShader->passes[i]->tags, wellKnown.lightMode) != wellKnown.shadowCaster)
                continue;
            m_ShadowCasterPass = subShader->passes[i];
            m_ShadowCasterPassIndex = static_cast<int32_t>(i);
            return;
        }
    }
}

void Shader::ResetToDefaultRuntimeShader()
{
    FailImmediatePassIfRecorded();
    Varnith::RuntimeShader::Destroy(m_RuntimeShader);
    m_RuntimeShader = GetDefaultRuntimeShader();
    ClearShadowCasterPass();
}

void Shader::AwakeAfterLoadThreaded()
{
    NamedObject::AwakeAfterLoadThreaded();
    // A shader that already has its own runtime shader keeps it. Without an installed default both
    // sides are null, so a new shader still goes on to be parsed.
    if (m_RuntimeShader != GetDefaultRuntimeShader())
        return;
    m_RuntimeShader = nullptr;
    ClearShadowCasterPass();
    m_NeedsParse = true;
}

void Shader::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    // Waking a built shader again ends here, which keeps pointers to its runtime shader and passes
    // valid.
    if (!m_NeedsParse && m_RuntimeShader != nullptr)
        return;
    // Building makes GPU programs and state objects: that waits for a
    // device.
    if (GetGfxDeviceUnchecked() == nullptr)
    {
        WaitForDevice();
        return;
    }
    Parse();
    PostLoad();
}

void Shader::Parse()
{
    // Cleared first: a shader met again while it is being built (a cycle of
    // fallbacks or use passes) is not parsed again and has no runtime shader.
    m_NeedsParse = false;
    // An own runtime shader is released before the rebuild; the shared default must survive
    // because other shaders may draw with it.
    if (m_RuntimeShader != GetDefaultRuntimeShader())
    {
        FailImmediatePassIfRecorded();
        Varnith::RuntimeShader::Destroy(m_RuntimeShader);
        m_RuntimeShader = nullptr;
    }
    // Renamed before building, so the warning below reports the name from the form.
    if (m_ParsedForm != nullptr && !m_ParsedForm->m_Name.empty())
        SetName(m_ParsedForm->m_Name.c_str());
    m_RuntimeShader = m_ParsedForm != nullptr ? BuildRuntimeShader(*m_ParsedForm, m_Dependencies, m_ShaderIsBaked, this) : nullptr;
    // Dropped even when the build failed. Another Parse would then have nothing to build from and
    // would end on the default again.
    DeleteWithLabel(m_ParsedForm, kMemShader);
    m_ParsedForm = nullptr;
    m_ProgramData.clear_dealloc();
    ClearShadowCasterPass();
    if (m_RuntimeShader != nullptr)
        return;
    PrintToConsole("WARNING: Shader ");
    PrintToConsole("Unsupported: '%s' - Setting to default shader.\n", GetName());
    // Still null when no default has been installed.
    m_RuntimeShader = GetDefaultRuntimeShader();
}

void Shader::PostLoad()
{
    if (m_RuntimeShader == nullptr)
    {
        ClearShadowCasterPass();
        return;
    }
    m_RuntimeShader->PostLoad(this);
    FindShadowCasterPass();
}

void Shader::CleanupBeforeDestroy()
{
    FailImmediatePassIfRecorded();
    // When this is the error shader, its runtime shader is the default and outlives it until
    // UnloadDefaultShader.
    if (m_RuntimeShader != GetDefaultRuntimeShader())
    {
        Varnith::RuntimeShader::Destroy(m_RuntimeShader);
        m_RuntimeShader = nullptr;
    }
    DeleteWithLabel(m_ParsedForm, kMemShader);
    m_ParsedForm = nullptr;
    ResetMaterialsUsingShader(this);
    NamedObject::CleanupBeforeDestroy();
}

bool Shader::IsSupported() const
{
    // The error shader itself answers false too while its runtime shader is the default.
    return m_RuntimeShader != GetDefaultRuntimeShader();
}

int32_t Shader::GetActiveSubShaderIndex() const
{
    // The 0 is no proof that a subshader exists; GetActiveSubShader checks that separately.
    return m_RuntimeShader != nullptr ? m_RuntimeShader->firstUsableSubShader : 0;
}

const Varnith::SubShader* Shader::GetActiveSubShader() const
{
    const int32_t active = GetActiveSubShaderIndex();
    if (m_RuntimeShader == nullptr || active < 0 || static_cast<size_t>(active) >= m_RuntimeShader->subShaders.size())
        return nullptr;
    return m_RuntimeShader->subShaders[static_cast<size_t>(active)];
}

int32_t Shader::FindSubShaderWithTag(int32_t tag, int32_t value) const
{
    if (m_RuntimeShader == nullptr)
        return -1;
    for (size_t i = 0; i < m_RuntimeShader->subShaders.size(); ++i)
    {
        const Varnith::ShaderTagMap& tags = m_RuntimeShader->subShaders[i]->tags;
        Varnith::ShaderTagMap::const_iterator it = tags.find(tag);
        if (it != tags.end() && it->second == value)
            return static_cast<int32_t>(i);
    }
    return -1;
}

Varnith::Pass* Shader::GetShadowCasterPassForSubShader(int32_t subShaderIndex, int32_t& passIndex) const
{
    passIndex = 0;
    if (m_RuntimeShader == nullptr || subShaderIndex < 0 || static_cast<size_t>(subShaderIndex) >= m_RuntimeShader->subShaders.size())
        return nullptr;
    const Varnith::SubShader& subShader = *m_RuntimeShader->subShaders[static_cast<size_t>(subShaderIndex)];
    if (!subShader.castsShadows)
        return nullptr;
    // An index outside the passes, such as -1, means the subshader has no caster of its own and
    // the shader-wide one is used.
    if (subShader.shadowCasterPass >= 0 && static_cast<size_t>(subShader.shadowCasterPass) < subShader.passes.size())
    {
        passIndex = subShader.shadowCasterPass;
        return subShader.passes[static_cast<size_t>(subShader.shadowCasterPass)];
    }
    // This index counts within the subshader where FindShadowCasterPass found the pass, which may
    // differ from subShaderIndex; use it together with the returned pass.
    passIndex = m_ShadowCasterPassIndex;
    return m_ShadowCasterPass;
}

ShaderPropertySheet* Shader::CreateDefaultPropertySheet(MemoryLabel label) const
{
    return m_RuntimeShader != nullptr ? m_RuntimeShader->CreateDefaultPropertySheet(label) : nullptr;
}
