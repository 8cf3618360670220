// Materials drawing on the OpenGL ES device (level 2, headless, gamma
// space): each material's colour reaches the target exactly, and a record a
// renderer holds keeps drawing the values it was taken with.
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/Shaders/Build/ShaderBuildTestSupport.h"
#include "Runtime/Shaders/Build/ShaderDrawGLESTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "tools/ShaderFixtureWriter/ShaderFixtures.h"

namespace
{
const float kShaderDefault[4] = { 1.0f, 0.2f, 0.6f, 1.0f };
const float kSavedColour[4] = { 0.2f, 0.4f, 0.8f, 1.0f };
const float kChangedColour[4] = { 0.6f, 0.0f, 1.0f, 1.0f };
const float kSecondColour[4] = { 0.0f, 1.0f, 0.4f, 1.0f };

ColorRGBAf AsColor(const float* colour)
{
    return ColorRGBAf(colour[0], colour[1], colour[2], colour[3]);
}

class MaterialOnGLES : public ShaderDrawingGLESTest
{
protected:
    // The materials refer to a shader loaded through the base fixture, so they are destroyed
    // before its teardown runs.
    void TearDown() override
    {
        for (Material* material : materials)
            DestroySingleObject(material);
        ShaderDrawingGLESTest::TearDown();
    }

    // A material of shader loaded with colour saved under "_Color".
    Material* Loaded(Shader* shader, const float* colour)
    {
        Material* material = Material::CreateMaterial(shader, 0);
        materials.push_back(material);
        // Written straight into the saved properties before the awake, as a read from disk would
        // leave them, so the first draw tests loaded values and not SetColor.
        material->GetWritableSavedProperties().m_Colors[Varnith::MakeFastPropertyName("_Color")] = AsColor(colour);
        material->AwakeAfterLoad(kDidLoadFromDisk);
        return material;
    }

    std::vector<Material*> materials;
};

TEST_F(MaterialOnGLES, EachMaterialDrawsItsOwnColourAndAHeldRecordKeepsItsValues)
{
    ScopedActiveColorSpace gamma(kGammaColorSpace);
    SerializedShader form;
    BuildOnePassShaderForm(form, "Fixture/MaterialSolid", "P", 4, kNoProgramBlobIndex, kShaderDefault);
    Shader* shader = objects.Load(form);
    ASSERT_TRUE(shader->IsSupported());
    Material* first = Loaded(shader, kSavedColour);
    Material* second = Loaded(shader, kSecondColour);
    ShaderPassContext context;
    context.CopyFrom(*ShaderPassContext::GetGlobal());

    QuadTargetGLES target(*device);
    target.Draw(static_cast<uint32_t>(first->SetPass(0, context)));
    EXPECT_EQ(SolidPixels(kSavedColour), target.Pixels());

    // Takes a reference that the Release below gives back. While it is held, SetColor must leave
    // this record alone, so the material has to go on with another one.
    SharedMaterialData* held = first->AcquireSharedData();
    ASSERT_NE(nullptr, held);
    first->SetColor(Varnith::MakeFastPropertyName("_Color"), AsColor(kChangedColour));
    target.Draw(static_cast<uint32_t>(first->SetPass(0, context)));
    EXPECT_EQ(SolidPixels(kChangedColour), target.Pixels());
    Varnith::Pass& pass = *shader->GetRuntimeShader()->subShaders[0]->passes[0];
    // Draws from the held record without asking the material, whose own colour is kChangedColour
    // by now.
    target.Draw(static_cast<uint32_t>(Material::SetPassWithSharedData(*held, context, shader, pass)));
    EXPECT_EQ(SolidPixels(kSavedColour), target.Pixels());
    held->Release(kMemMaterial);

    // The second material shares the shader but not the values, so the change to the first must
    // not have reached it.
    target.Draw(static_cast<uint32_t>(second->SetPass(0, context)));
    EXPECT_EQ(SolidPixels(kSecondColour), target.Pixels());
}
}
