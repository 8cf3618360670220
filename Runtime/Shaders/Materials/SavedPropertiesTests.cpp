#include <gtest/gtest.h>
#include <cstring>
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/ColorSpaceTestSupport.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/SavedProperties.h"
#include "Runtime/Shaders/PropertySheets/ShaderPropertySheet.h"
#include "Runtime/Shaders/PropertySheets/TarvoPropertySheet.h"

namespace
{
int32_t SavedId(const char* name)
{
    return Varnith::MakeFastPropertyName(name);
}

// A shader's default values: a float, a colour, a plain vector and a
// texture, whose _ST default the caller may change.
void BuildSavedDefaults(ShaderPropertySheet& sheet)
{
    sheet.SetFloat(SavedId("_Gloss"), 0.5f);
    sheet.SetVector(SavedId("_Color"), Vector4f(1, 1, 1, 1), ShaderPropertySheet::kColorFlag);
    sheet.SetVector(SavedId("_Wind"), Vector4f(1, 2, 3, 4));
    sheet.SetTexture(SavedId("_MainTex"), nullptr);
}

Vector4f SavedVectorOf(const ShaderPropertySheet& sheet, const char* name)
{
    const int32_t index = sheet.FindProperty(SavedId(name), ShaderPropertySheet::kVector);
    return index >= 0 ? sheet.GetVector(index) : Vector4f(-9, -9, -9, -9);
}

Vector4f RawSavedVectorOf(const ShaderPropertySheet& sheet, const char* name)
{
    const int32_t offset = sheet.FindVectorOffset(SavedId(name));
    Vector4f value(-9, -9, -9, -9);
    if (offset >= 0)
        std::memcpy(&value, sheet.GetData() + offset, sizeof(value));
    return value;
}
}

TEST(SavedProperties, ApplyingSkipsNamesOfAnotherTypeAndConvertsColours)
{
    ScopedActiveColorSpace linear(kLinearColorSpace);
    ShaderPropertySheet sheet(kMemMaterial);
    BuildSavedDefaults(sheet);

    TarvoPropertySheet saved;
    saved.m_Floats[SavedId("_Gloss")] = 0.75f;
    saved.m_Floats[SavedId("_Wind")] = 9.0f;       // declared a vector: skipped
    saved.m_Floats[SavedId("_Unknown")] = 3.0f;    // not declared: skipped
    saved.m_Colors[SavedId("_Color")] = ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f);
    saved.m_Colors[SavedId("_Gloss")] = ColorRGBAf(7, 7, 7, 7); // declared a float
    TarvoTexEnv env;
    env.m_Scale = Vector2f(2, 3);
    env.m_Offset = Vector2f(0.5f, 0.25f);
    saved.m_TexEnvs[SavedId("_MainTex")] = env;
    const TarvoPropertySheet before = saved;

    ApplySavedProperties(saved, sheet);
    EXPECT_EQ(0.75f, sheet.GetFloat(sheet.FindProperty(SavedId("_Gloss"), ShaderPropertySheet::kFloat)));
    const Vector4f wind = SavedVectorOf(sheet, "_Wind");
    EXPECT_EQ(1.0f, wind.x);
    EXPECT_EQ(4.0f, wind.w);
    EXPECT_EQ(-1, sheet.FindProperty(SavedId("_Unknown"), ShaderPropertySheet::kFloat));
    const Vector4f stored = RawSavedVectorOf(sheet, "_Color");
    EXPECT_EQ(1.0f, stored.x);
    EXPECT_NEAR(0.21404f, stored.y, 1e-5f);
    EXPECT_EQ(0.0f, stored.z);
    EXPECT_EQ(1.0f, stored.w);
    const Vector4f scaleOffset = SavedVectorOf(sheet, "_MainTex_ST");
    EXPECT_EQ(2.0f, scaleOffset.x);
    EXPECT_EQ(3.0f, scaleOffset.y);
    EXPECT_EQ(0.5f, scaleOffset.z);
    EXPECT_EQ(0.25f, scaleOffset.w);
    // Nothing saved is removed.
    EXPECT_EQ(before.m_Floats.size(), saved.m_Floats.size());
    EXPECT_EQ(before.m_Colors.size(), saved.m_Colors.size());

    // Completing from that sheet gives the gamma colour back.
    TarvoPropertySheet completed;
    ASSERT_TRUE(AddMissingSavedProperties(completed, sheet));
    const ColorRGBAf& color = completed.m_Colors.at(SavedId("_Color"));
    EXPECT_EQ(1.0f, color.r);
    EXPECT_NEAR(0.5f, color.g, 1e-5f);
    EXPECT_EQ(0.0f, color.b);
}

TEST(SavedProperties, CompletingAddsOnlyWhatIsMissing)
{
    ShaderPropertySheet sheet(kMemMaterial);
    BuildSavedDefaults(sheet);
    sheet.SetTexture(SavedId("_Detail"), nullptr);
    sheet.SetTextureScaleOffset(SavedId("_Detail"), Vector2f(4, 5), Vector2f(0.5f, 0.75f));
    sheet.SetMatrix(SavedId("_Frame"), Matrix4x4f());

    TarvoPropertySheet saved;
    saved.m_Floats[SavedId("_Gloss")] = 0.1f; // kept, not overwritten
    ASSERT_TRUE(AddMissingSavedProperties(saved, sheet));
    EXPECT_EQ(0.1f, saved.m_Floats.at(SavedId("_Gloss")));
    // Colour and plain vector, never the derived vectors nor the matrix.
    EXPECT_EQ(2u, saved.m_Colors.size());
    EXPECT_EQ(1u, saved.m_Colors.count(SavedId("_Wind")));
    EXPECT_EQ(0u, saved.m_Colors.count(SavedId("_MainTex_ST")));
    EXPECT_EQ(0u, saved.m_Colors.count(SavedId("_Frame")));

    const struct { const char* name; Vector2f scale; Vector2f offset; } textures[] = {
        { "_MainTex", Vector2f(1, 1), Vector2f(0, 0) },
        { "_Detail", Vector2f(4, 5), Vector2f(0.5f, 0.75f) },
    };
    for (const auto& texture : textures)
    {
        SCOPED_TRACE(texture.name);
        const TarvoTexEnv& env = saved.m_TexEnvs.at(SavedId(texture.name));
        EXPECT_EQ(texture.scale.x, env.m_Scale.x);
        EXPECT_EQ(texture.scale.y, env.m_Scale.y);
        EXPECT_EQ(texture.offset.x, env.m_Offset.x);
        EXPECT_EQ(texture.offset.y, env.m_Offset.y);
        EXPECT_EQ(0, env.m_Texture);
    }

    // Complete saved properties: nothing to add, nothing changed.
    const TarvoPropertySheet complete = saved;
    EXPECT_FALSE(AddMissingSavedProperties(saved, sheet));
    EXPECT_EQ(complete.m_Floats, saved.m_Floats);
    EXPECT_EQ(complete.m_Colors.size(), saved.m_Colors.size());
    EXPECT_EQ(complete.m_TexEnvs.size(), saved.m_TexEnvs.size());
}

TEST(SavedProperties, MergingNeverOverwrites)
{
    TarvoPropertySheet target;
    target.m_Floats[1] = 1.0f;
    target.m_Colors[2] = ColorRGBAf(1, 1, 1, 1);
    target.m_TexEnvs[3].m_Texture = 30;

    TarvoPropertySheet source;
    source.m_Floats[1] = 9.0f;
    source.m_Floats[4] = 4.0f;
    source.m_Colors[2] = ColorRGBAf(9, 9, 9, 9);
    source.m_Colors[5] = ColorRGBAf(5, 5, 5, 5);
    source.m_TexEnvs[3].m_Texture = 90;
    source.m_TexEnvs[6].m_Texture = 60;
    source.m_TexEnvs[6].m_Scale = Vector2f(2, 2);

    MergeSavedProperties(target, source);
    EXPECT_EQ(1.0f, target.m_Floats.at(1));
    EXPECT_EQ(4.0f, target.m_Floats.at(4));
    EXPECT_EQ(1.0f, target.m_Colors.at(2).r);
    EXPECT_EQ(5.0f, target.m_Colors.at(5).r);
    EXPECT_EQ(30, target.m_TexEnvs.at(3).m_Texture);
    EXPECT_EQ(60, target.m_TexEnvs.at(6).m_Texture);
    EXPECT_EQ(2.0f, target.m_TexEnvs.at(6).m_Scale.x);
}
