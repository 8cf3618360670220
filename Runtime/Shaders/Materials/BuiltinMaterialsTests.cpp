/*
 * Exercises the process-wide materials: creation on first use, the fallback to the error shader,
 * and the empty-slot material made by the graphics-initialised callback. The materials sit in
 * static pointers that outlive a case, so the fixture's TearDown clears them and registers the
 * callback again. A shader that a case wants found by name has to be passed to Name before the
 * first getter call, because the getter keeps the material it made first.
 */
#include <gtest/gtest.h>
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Modules/ShaderModule.h"
#include "Runtime/Shaders/Materials/MaterialTestSupport.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"

namespace
{
class BuiltinMaterials : public MaterialTest
{
protected:
    // The empty-slot material goes to Track before CleanupClass, which clears the pointer without
    // destroying the object.
    void TearDown() override
    {
        // The cached materials go with the case: forget them, and register
        // the empty-slot creation again as the class start-up did.
        for (Material* material : { Material::GetEmptySlotMaterial() })
            if (material != nullptr)
                Track(material);
        // This unregisters the callback too, so InitializeClass leaves one registration and not
        // two.
        Material::CleanupClass();
        Material::InitializeClass();
        MaterialTest::TearDown();
    }

    void Name(Shader* named, const char* name)
    {
        mapper->m_Shaders.m_ObjectToName.emplace(ShaderReference{ named->GetInstanceID() }, core::string(name));
        // The name-to-object map is derived from m_ObjectToName, so it is rebuilt after an entry
        // is added.
        mapper->m_Shaders.RebuildNameToObject();
    }

    ScopedGlobalManager<ScriptMapper> mapper{ kScriptMapperSlot, &TypeRecords::ScriptMapper };
};

TEST_F(BuiltinMaterials, TheDefaultAndStencilWriteMaterialsUseTheirShadersFoundByName)
{
    Shader* standard = objects.Load(MaterialFixtureForm("Standard"));
    Shader* stencil = objects.Load(MaterialFixtureForm("Hidden/Internal-StencilWrite"));
    Name(standard, "Standard");
    Name(stencil, "Hidden/Internal-StencilWrite");

    Material* material = Track(Material::GetDefaultMaterial());
    EXPECT_EQ(standard, material->GetShader());
    EXPECT_STREQ("Standard", material->GetName());
    EXPECT_EQ(61u, material->GetHideFlags());
    EXPECT_TRUE(material->GetSharedMaterialData()->ArePropertiesBuilt());
    EXPECT_EQ(material, Material::GetDefaultMaterial());
    ASSERT_NE(nullptr, GetShaderModule());
    EXPECT_EQ(material, GetShaderModule()->GetDefaultMaterial());
    // A null source stands for the default material, whose owner renderer is 0; that equals the id
    // passed, so Instantiate returns the material itself and makes no copy.
    EXPECT_EQ(material, Material::Instantiate(nullptr, 0));

    Material* stencilWrite = Track(Material::GetStencilWriteMaterial());
    EXPECT_EQ(stencil, stencilWrite->GetShader());
    EXPECT_EQ(61u, stencilWrite->GetHideFlags());
    EXPECT_EQ(stencilWrite, Material::GetStencilWriteMaterial());
}

TEST_F(BuiltinMaterials, MissingShadersGiveMaterialsOfTheErrorShaderNamedAfterIt)
{
    Material* material = Track(Material::GetDefaultMaterial());
    EXPECT_EQ(errorShader, material->GetShader());
    EXPECT_STREQ("Hidden/InternalErrorShader", material->GetName());
    EXPECT_EQ(61u, material->GetHideFlags());
    Material* stencilWrite = Track(Material::GetStencilWriteMaterial());
    EXPECT_EQ(errorShader, stencilWrite->GetShader());
    // Both use the error shader, but each getter has its own cache, so they are two objects.
    EXPECT_NE(material, stencilWrite);

    // Class clean-up forgets them without destroying them.
    Material::CleanupClass();
    EXPECT_EQ(material, InstanceIDToObject(material->GetInstanceID()));
    // The cache is empty again, so this makes a second material while the first still exists.
    Material* again = Track(Material::GetDefaultMaterial());
    EXPECT_NE(material, again);
}

TEST_F(BuiltinMaterials, TheEmptySlotMaterialComesAfterGraphicsStartAndDrawsWithTheErrorShader)
{
    EXPECT_EQ(nullptr, Material::GetEmptySlotMaterial());
    GetGlobalCallbacks().afterEngineGraphicsInitialized.Invoke();
    Material* empty = Material::GetEmptySlotMaterial();
    ASSERT_NE(nullptr, empty);
    // No shader was assigned, so the stored id stays 0 and GetShader below falls back to the error
    // shader.
    EXPECT_EQ(0, empty->GetShaderInstanceID());
    EXPECT_EQ(61u, empty->GetHideFlags());
    EXPECT_EQ(errorShader, empty->GetShader());
    EXPECT_EQ(2, empty->GetPassCount());
}

TEST_F(BuiltinMaterials, UnloadingEverythingDropsEveryMaterialsSheet)
{
    Material* first = Create();
    Material* second = Create(errorShader);
    ASSERT_NE(nullptr, GetShaderModule());
    GetShaderModule()->ClearBuiltMaterialProperties();
    // The records stay in place with an empty sheet, without even the shader's defaults, until the
    // next build.
    for (Material* material : { first, second })
    {
        EXPECT_FALSE(material->GetSharedMaterialData()->ArePropertiesBuilt());
        EXPECT_EQ(0, material->GetSharedMaterialData()->m_Properties.GetPropertyCount());
    }
}
}
