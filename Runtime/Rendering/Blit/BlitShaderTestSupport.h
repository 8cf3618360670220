#pragma once
// Test support for blits through shaders: the global pass context, a script
// mapper knowing the blit shaders the case makes (pass i of a fixture shader
// answers channel mask i + 1), and the materials destroyed with the case.
#include <string>
#include <vector>
#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/Blit/BlitTestSupport.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"

class BlitTest : public BlitTargetTest
{
protected:
    BlitTest() { ShaderPassContext::CreateGlobal(); }
    ~BlitTest() override
    {
        // The cached materials of the shaders the case made go with it.
        for (const std::string& name : m_BlitShaderNames)
        {
            Material* material = name == "Hidden/BlitCopyDepth" ? GetBlitCopyDepthMaterial() : GetBlitCopyMaterial(name != "Hidden/BlitCopy");
            if (material != nullptr)
                DestroySingleObject(material);
        }
        ForgetBlitMaterials();
        for (Material* material : m_Materials)
            DestroySingleObject(material);
        objects.Clear();
        Shader::ClearScheduledShaders();
        ShaderPassContext::DestroyGlobal();
    }

    // A shader of passCount passes declaring _MainTex.
    Shader* LoadShader(const char* name, int passCount)
    {
        return objects.Load(MakeMainTexPassesForm(name, "Blit", passCount));
    }
    // The same, known to the script mapper by name.
    Shader* AddBlitShader(const char* name, int passCount = 1)
    {
        Shader* shader = LoadShader(name, passCount);
        mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ shader->GetInstanceID() }, core::string(name));
        mapper->m_Shaders.RebuildNameToObject();
        m_BlitShaderNames.push_back(name);
        return shader;
    }
    Material* MakeMaterial(Shader* shader, const char* name)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        material->SetName(name);
        m_Materials.push_back(material);
        return material;
    }

    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
    ShaderObjects objects;

private:
    std::vector<std::string> m_BlitShaderNames;
    std::vector<Material*> m_Materials;
};
