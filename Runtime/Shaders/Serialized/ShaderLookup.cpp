/*
 * Finds shaders by name or as built-in resources, and carries out work that was queued by instance
 * ID. What a lookup by name returns has gone through ParseIfNeeded first. ProcessScheduledShaders
 * handles the pass removals before the resets, because a removal can queue a reset, and finishes
 * by passing the materials to the installed reset function. The error and clear shaders are cached
 * in raw pointers here, so ForgetIfErrorShader has to run before either one goes away. The error
 * shader also supplies the default runtime shader.
 */
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
Shader* s_ErrorShader = nullptr;
Shader* s_ClearShader = nullptr;
// While this is null, ResetMaterialsUsingShader returns without looking for materials.
MaterialShaderReset s_MaterialShaderReset = nullptr;

Shader* AsShader(Object* object)
{
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::Shader) ? static_cast<Shader*>(object) : nullptr;
}

Shader* LoadBuiltinShader(const char* name)
{
    IBuiltinResourceManager* resources = GetBuiltinResourceManager();
    return resources != nullptr ? AsShader(resources->GetResource(&TypeRecords::Shader, name)) : nullptr;
}

// A shader whose data was read but not parsed yet is parsed now; one being
// parsed is not (that ends cycles).
void ParseIfNeeded(Shader& shader)
{
    if (!shader.NeedsParse())
        return;
    shader.Parse();
    shader.PostLoad();
}

// An old name of a renamed built-in shader matches too: if the direct comparison fails, the name
// is translated and compared once more. A null translation means there is no second name to try.
bool Matches(const Shader& shader, const core::string& name)
{
    if (name == shader.GetName())
        return true;
    const char* newName = FindNewBuiltinShaderName(name);
    return newName != nullptr && core::string(newName) == shader.GetName();
}

// Compares pointers, so it tells whether the shader shares the default object, not whether it has
// an equal one.
bool IsOnDefaultRuntimeShader(const Shader& shader)
{
    return shader.GetRuntimeShader() == Shader::GetDefaultRuntimeShader();
}

// The listed shaders that resolve (loaded when needed); IDs of other objects
// and of none are left out.
void TakeScheduled(const dynamic_array<int32_t>& scheduled, dynamic_array<Shader*>& out)
{
    // An ID listed twice yields its shader twice.
    for (int32_t instanceID : scheduled)
    {
        Shader* shader = AsShader(InstanceIDToObject(instanceID));
        if (shader != nullptr)
            out.push_back(shader);
    }
}
}

// Covers the clear shader as well. The next call of the matching getter loads the shader again.
void ForgetIfErrorShader(const Shader* shader)
{
    if (shader == s_ErrorShader)
        s_ErrorShader = nullptr;
    if (shader == s_ClearShader)
        s_ClearShader = nullptr;
}

Shader* Shader::GetErrorShader()
{
    if (s_ErrorShader != nullptr)
        return s_ErrorShader;
    s_ErrorShader = LoadBuiltinShader("Internal-ErrorShader.shader");
    // The default is set only on the call that loads the shader, not when the cached pointer is
    // returned. If loading fails, the default stays as it was and the next call tries again.
    if (s_ErrorShader != nullptr)
        SetDefaultRuntimeShader(s_ErrorShader->GetRuntimeShader());
    return s_ErrorShader;
}

Shader* Shader::GetClearShader()
{
    if (s_ClearShader == nullptr)
        s_ClearShader = LoadBuiltinShader("Internal-Clear.shader");
    return s_ClearShader;
}

// A baked shader searches only its own dependencies and leaves the list as it is. Otherwise the
// script mapper finds the shader and the list grows to include it.
Shader* Shader::FindDependencyByName(const core::string& name, dynamic_array<ShaderReference>& dependencies, bool baked)
{
    Shader* found = nullptr;
    if (baked)
    {
        for (const ShaderReference& reference : dependencies)
        {
            Shader* candidate = AsShader(InstanceIDToObject(reference.instanceID));
            if (candidate == nullptr)
                continue;
            // Candidates ahead of the match get parsed too, since parsing comes before the name
            // comparison.
            ParseIfNeeded(*candidate);
            if (Matches(*candidate, name))
            {
                found = candidate;
                break;
            }
        }
    }
    else if (ScriptMapper* mapper = GetScriptMapper())
        found = mapper->FindShader(name);
    if (found == nullptr)
        return nullptr;
    ParseIfNeeded(*found);
    if (baked)
        return found;
    for (const ShaderReference& reference : dependencies)
    {
        // Compared by instance ID, so looking up the same shader again adds no second entry.
        if (reference.instanceID == found->GetInstanceID())
            return found;
    }
    dependencies.push_back(ShaderReference{ found->GetInstanceID() });
    return found;
}

void Shader::ProcessScheduledShaders()
{
    if (GetScheduledResets().empty() && GetScheduledPassRemovals().empty())
        return;
    dynamic_array<Shader*> shaders(kMemTempAlloc);
    TakeScheduled(GetScheduledPassRemovals(), shaders);
    ClearScheduledPassRemovals();
    for (Shader* shader : shaders)
    {
        // The default runtime shader is shared, so removing subshaders from it would change every
        // shader that uses it.
        if (IsOnDefaultRuntimeShader(*shader) || shader->m_RuntimeShader == nullptr)
            continue;
        shader->m_RuntimeShader->RemoveUnsupportedSubShaders();
        // Looked up again because the removal may have dropped the pass it pointed to.
        if (shader->m_ShadowCasterPass != nullptr)
            shader->FindShadowCasterPass();
        // A shader left without subshaders joins the resets, which are read only after this loop,
        // so it is reset within the same call.
        if (shader->m_RuntimeShader->subShaders.empty())
            ScheduleReset(shader);
    }
    shaders.clear();
    TakeScheduled(GetScheduledResets(), shaders);
    ClearScheduledResets();
    for (Shader* shader : shaders)
    {
        if (!IsOnDefaultRuntimeShader(*shader))
            shader->ResetToDefaultRuntimeShader();
    }
    ResetMaterialsUsingShader(nullptr);
}

void Shader::ParseShadersWaitingForDevice()
{
    dynamic_array<Shader*> shaders(kMemTempAlloc);
    TakeScheduled(TakeShadersWaitingForDevice(), shaders);
    bool parsed = false;
    for (Shader* shader : shaders)
    {
        // Asked before parsing, so that the built properties are cleared once at the end, and only
        // if some shader still needed its parse.
        parsed |= shader->NeedsParse();
        ParseIfNeeded(*shader);
    }
    if (parsed)
        ClearBuiltPropertiesOfEveryMaterial();
}

void Shader::UnloadDefaultShader()
{
    Varnith::RuntimeShader::Destroy(GetDefaultRuntimeShader());
    SetDefaultRuntimeShader(nullptr);
    // The default came from the error shader, so its own pointer would otherwise still refer to
    // the destroyed object.
    if (s_ErrorShader != nullptr)
        s_ErrorShader->m_RuntimeShader = nullptr;
    Varnith::ClearGlobalMaximumLODInitialized();
}

void SetMaterialShaderReset(MaterialShaderReset reset)
{
    s_MaterialShaderReset = reset;
}

void ResetMaterialsUsingShader(const Shader* shader)
{
    if (s_MaterialShaderReset == nullptr)
        return;
    dynamic_array<Object*> materials(kMemTempAlloc);
    Object::FindObjectsOfType(&TypeRecords::Material, materials, false);
    // Fetched once for the whole loop. This may load the error shader, and the reset function gets
    // null if that fails.
    Shader* errorShader = Shader::GetErrorShader();
    for (Object* material : materials)
        s_MaterialShaderReset(material, shader, errorShader);
}
