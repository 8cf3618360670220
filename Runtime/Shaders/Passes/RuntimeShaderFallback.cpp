/*
 * Extends a shader with copies of its fallback's subshaders, and afterwards reports missing
 * dependencies and drops the subshaders the device cannot run. A missing fallback or dependency is
 * only printed to the console, so the shader carries on with what it already has.
 */
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace Varnith
{
void RuntimeShader::SetupFallback(const SerializedShader& form, dynamic_array<ShaderReference>& dependencies, bool baked)
{
    if (fallbackName.empty())
        return;
    const Shader* fallback = Shader::FindDependencyByName(fallbackName, dependencies, baked);
    if (fallback == nullptr)
    {
        PrintToConsole("Shader '%s': fallback shader '%s' not found\n", form.m_Name.c_str(), fallbackName.c_str());
        return;
    }
    const RuntimeShader* source = fallback->GetRuntimeShader();
    if (source == nullptr)
    {
        PrintToConsole("Shader '%s': failed to set fallback shader '%s'\n", form.m_Name.c_str(), fallbackName.c_str());
        return;
    }
    subShaders.reserve(subShaders.size() + source->subShaders.size());
    for (const SubShader* subShader : source->subShaders)
        AddSubShaderCopy(*subShader);
}

void RuntimeShader::ResolveDependencies(const SerializedShader& form, dynamic_array<ShaderReference>& dependencies, bool baked)
{
    // The parameter hides the member of the same name, hence this->: the member holds the wanted
    // names, the parameter the references searched.
    for (const ShaderDependency& dependency : this->dependencies)
    {
        if (Shader::FindDependencyByName(dependency.to, dependencies, baked) == nullptr)
            PrintToConsole("Shader '%s': dependency '%s' shader '%s' not found\n", form.m_Name.c_str(), dependency.from.c_str(), dependency.to.c_str());
    }
    // Removal comes first, so that ids are gathered only from the passes that stay.
    RemoveUnsupportedSubShaders();
    CollectStatePropertyIds();
}
}
