#pragma once
// Test support for materials: a recording device, the global pass context,
// an error shader served as the built-in resource, and a fixture shader
// whose properties cover every saved kind and whose passes read properties
// from a render state, a fragment program and a shadow caster.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

inline int32_t MaterialPropertyId(const char* name)
{
    return Varnith::MakeFastPropertyName(name);
}

// Serves one shader for every built-in request.
class MaterialErrorShaderResources : public IBuiltinResourceManager
{
public:
    Object* GetResource(const TypeRecord*, const char*) override { return errorShader; }
    Object* errorShader = nullptr;
};

inline SerializedProperty MaterialFixtureProperty(const char* name, int32_t type, float x, float y = 0, float z = 0, float w = 0)
{
    SerializedProperty property;
    property.m_Name = name;
    property.m_Type = type;
    const float values[4] = { x, y, z, w };
    for (int i = 0; i < 4; ++i)
        property.m_DefValue[i] = values[i];
    property.m_DefTexture.m_TexDim = 2;
    return property;
}

inline void ReadsProperty(SerializedPass& pass, int32_t stage, const char* name)
{
    VectorParameter parameter;
    parameter.m_Name = name;
    parameter.m_Dim = 1;
    pass.m_Programs[stage].m_SubPrograms[0].m_VectorParams.push_back(parameter);
}

// Properties: _Color colour (1, 1, 1, 1), _Gloss 0.5, _Wind (1, 2, 3, 4),
// _MainTex, _ZWriteProp 1 (the first pass's depth write), _FragOnly (read
// by its fragment program), _CasterOnly (read by the shadow caster's
// vertex program); gloss is the value of _Gloss.
inline SerializedShader MaterialFixtureForm(const char* name, float gloss = 0.5f)
{
    SerializedPass forward = MakeSerializedPass("Forward");
    forward.m_State.zWrite.name = MaterialPropertyId("_ZWriteProp");
    ReadsProperty(forward, 2, "_FragOnly");
    SerializedPass caster = MakeSerializedPass("Caster", "SHADOWCASTER");
    ReadsProperty(caster, 1, "_CasterOnly");
    SerializedShader form = MakeForm(name, { forward, caster });
    form.m_PropInfo.m_Props.push_back(MaterialFixtureProperty("_Color", 0, 1, 1, 1, 1));
    form.m_PropInfo.m_Props.push_back(MaterialFixtureProperty("_Gloss", 2, gloss));
    form.m_PropInfo.m_Props.push_back(MaterialFixtureProperty("_Wind", 1, 1, 2, 3, 4));
    form.m_PropInfo.m_Props.push_back(MaterialFixtureProperty("_MainTex", 4, 0));
    form.m_PropInfo.m_Props.push_back(MaterialFixtureProperty("_ZWriteProp", 2, 1));
    form.m_PropInfo.m_Props.push_back(MaterialFixtureProperty("_FragOnly", 2, 0));
    form.m_PropInfo.m_Props.push_back(MaterialFixtureProperty("_CasterOnly", 2, 0));
    return form;
}

class MaterialTest : public PassTest
{
protected:
    void SetUp() override
    {
        PassTest::SetUp();
        GetGraphicsCaps().gles.gpuProgramKinds[0] = 4;
        GetGraphicsCaps().gles.gpuProgramKindCount = 1;
        ShaderPassContext::CreateGlobal();
        SetBuiltinResourceManager(&resources);
        SerializedShader errorForm = MakeForm("Hidden/InternalErrorShader", { MakeSerializedPass("E1"), MakeSerializedPass("E2") });
        errorShader = objects.Load(errorForm);
        resources.errorShader = errorShader;
        ASSERT_EQ(errorShader, Shader::GetErrorShader());
        shader = objects.Load(MaterialFixtureForm("Fixture/Material"));
    }
    void TearDown() override
    {
        for (Material* material : materials)
            DestroySingleObject(material);
        materials.clear();
        // Destroying a shader asks for the error shader again: none is
        // served while they go.
        resources.errorShader = nullptr;
        ForgetIfErrorShader(errorShader);
        objects.Clear();
        SetBuiltinResourceManager(nullptr);
        ShaderPassContext::DestroyGlobal();
        PassTest::TearDown();
        GetGraphicsCaps() = GraphicsCaps();
    }

    // Destroyed after the case, before the shaders.
    Material* Track(Material* material)
    {
        EXPECT_NE(nullptr, material);
        materials.push_back(material);
        return material;
    }
    Material* Create(Shader* from) { return Track(Material::CreateMaterial(from, 0)); }
    Material* Create() { return Create(shader); }

    static const SharedMaterialData& Data(const Material& material) { return *material.GetSharedMaterialData(); }

    MaterialErrorShaderResources resources;
    ShaderObjects objects;
    Shader* errorShader = nullptr;
    Shader* shader = nullptr;
    std::vector<Material*> materials;
};
