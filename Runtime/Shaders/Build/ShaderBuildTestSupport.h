#pragma once
// Test support for building shaders: shader objects with instance IDs made
// from a parsed form, and serialized passes and variants.
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Passes/PassTestSupport.h"
#include "Runtime/Shaders/Serialized/SerializedShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

// A variant of programType whose code is the text code.
inline SerializedSubProgram MakeVariant(int32_t programType, const char* code = "v")
{
    SerializedSubProgram variant;
    variant.m_GpuProgramType = static_cast<int8_t>(programType);
    const size_t size = std::char_traits<char>::length(code);
    variant.m_ProgramCode.resize_uninitialized(size);
    memcpy(variant.m_ProgramCode.data(), code, size);
    return variant;
}

// A normal pass named name with a vertex and a fragment variant of
// programType; lightMode (may be null) is its "LIGHTMODE" tag.
inline SerializedPass MakeSerializedPass(const char* name, const char* lightMode = nullptr, int32_t programType = 4)
{
    SerializedPass pass;
    pass.m_State.m_Name = name;
    if (lightMode != nullptr)
        pass.m_State.m_Tags.tags[Varnith::GetShaderTagID("LIGHTMODE")] = Varnith::GetShaderTagID(lightMode);
    pass.m_ProgramMask = (1u << 1) | (1u << 2);
    pass.m_Programs[1].m_SubPrograms.push_back(MakeVariant(programType, "vertex"));
    pass.m_Programs[2].m_SubPrograms.push_back(MakeVariant(programType, "fragment"));
    return pass;
}

// A form named name with one subshader of the given passes.
inline SerializedShader MakeForm(const char* name, std::vector<SerializedPass> passes, const char* fallback = "")
{
    SerializedShader form;
    form.m_Name = name;
    form.m_FallbackName = fallback;
    form.m_SubShaders.resize(1);
    for (SerializedPass& pass : passes)
        form.m_SubShaders[0].m_Passes.push_back(pass);
    return form;
}

// A form of passCount passes named passName, pass i's vertex variant coded
// "blit<i>", declaring the 2D texture _MainTex.
inline SerializedShader MakeMainTexPassesForm(const char* name, const char* passName, int passCount)
{
    std::vector<SerializedPass> passes;
    for (int i = 0; i < passCount; ++i)
    {
        SerializedPass pass = MakeSerializedPass(passName);
        pass.m_Programs[1].m_SubPrograms[0] = MakeVariant(4, ("blit" + std::to_string(i)).c_str());
        passes.push_back(pass);
    }
    SerializedShader form = MakeForm(name, passes);
    SerializedProperty mainTex;
    mainTex.m_Name = "_MainTex";
    mainTex.m_Type = 4;
    mainTex.m_DefTexture.m_TexDim = kTexDim2D;
    form.m_PropInfo.m_Props.push_back(mainTex);
    return form;
}

// Shader objects with instance IDs, destroyed by Clear (while their device
// exists) or with the scope.
class ShaderObjects
{
public:
    ~ShaderObjects() { Clear(); }

    // The shaders on the default runtime shader first (none of them frees
    // it), then the default runtime shader, then the rest.
    void Clear()
    {
        Varnith::RuntimeShader* shared = Shader::GetDefaultRuntimeShader();
        std::vector<Shader*> rest;
        for (Shader* shader : m_Shaders)
        {
            if (shared != nullptr && shader->GetRuntimeShader() == shared)
                DestroySingleObject(shader);
            else
                rest.push_back(shader);
        }
        Shader::UnloadDefaultShader();
        for (Shader* shader : rest)
            DestroySingleObject(shader);
        m_Shaders.clear();
    }

    Shader* Make(const char* name)
    {
        Shader* shader = static_cast<Shader*>(Object::Produce(&TypeRecords::Shader, 0, kMemShader, kCreateObjectDefault));
        shader->SetName(name);
        m_Shaders.push_back(shader);
        return shader;
    }

    // Made, given the form, dependencies and baked flag, and loaded: the
    // threaded step, then the main-thread step that parses it.
    Shader* Load(const SerializedShader& form, std::vector<Shader*> dependencies = {}, bool baked = true)
    {
        Shader* shader = Make(form.m_Name.c_str());
        shader->GetParsedForm() = form;
        for (Shader* dependency : dependencies)
            shader->GetDependencies().push_back(ShaderReference{ dependency->GetInstanceID() });
        shader->SetShaderBaked(baked);
        shader->AwakeAfterLoadThreaded();
        shader->AwakeAfterLoad(kDidLoadFromDisk);
        return shader;
    }

    // Destroyed now rather than with the scope.
    void Destroy(Shader* shader)
    {
        for (size_t i = 0; i < m_Shaders.size(); ++i)
        {
            if (m_Shaders[i] == shader)
                m_Shaders.erase(m_Shaders.begin() + static_cast<std::ptrdiff_t>(i));
        }
        DestroySingleObject(shader);
    }

private:
    std::vector<Shader*> m_Shaders;
};
