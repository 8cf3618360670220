/*
 * Makes the shader, texture and materials that scorch decals draw with and enters them in a
 * scene's lists, from which the level's writer stores them. The shader comes first, because each
 * material is created from it; AddScorchMaterial draws the sheet and leaves the rest to
 * AddTintedMaterial. A failed step yields null, which the next accepts and passes on, so a caller
 * can check just the last result.
 */
#include "tools/DataBuilder/ScorchDecalAssets.h"

#include <algorithm>
#include <cmath>
#include <vector>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelVisuals.h"

namespace
{
const char kTintedTextureShaderName[] = "Tarvo/Effects/Tinted Texture";
const ColorRGBA32 kScorchColor(35, 25, 20, 255);

// Eight blotches, one a tile, row by row: dark, opaque in the middle,
// their ragged edges fading out, each with its own number of lobes.
std::vector<ColorRGBA32> DrawScorchSheet()
{
    const int32_t side = kGameScorchTileSide, width = side * kGameScorchColumns, height = side * kGameScorchRows;
    // Each pixel has the scorch colour from the start, with alpha 0, and the loop writes alpha
    // alone. Blending between neighbouring pixels at an edge therefore brings in no foreign
    // colour.
    std::vector<ColorRGBA32> pixels(size_t(width) * size_t(height), ColorRGBA32(kScorchColor.r, kScorchColor.g, kScorchColor.b, 0));
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            // With 16-pixel tiles in 4 columns, pixel (37, 20) lies in column 2 of row 1, which is
            // tile 6.
            const int32_t tile = (y / side) * kGameScorchColumns + x / side;
            const float half = float(side) * 0.5f;
            // The pixel's centre relative to the tile's, in half sides: for a side of 16 it runs
            // from -0.9375 to 0.9375.
            const float dx = (float(x % side) + 0.5f - half) / half, dy = (float(y % side) + 0.5f - half) / half;
            const float angle = std::atan2(dy, dx);
            // The radius swings between 0.6 and 0.9. The lobe count is whole, so the outline
            // closes without a step where the angle jumps from pi to -pi, and 0.9 stays short of
            // the outermost pixels, which keeps a tile's border transparent.
            const float edge = 0.75f + 0.15f * std::sin(angle * float(3 + tile) + float(tile));
            // Full strength up to 0.3 inside the edge, then a linear fade: edge 0.75 at distance
            // 0.6 gives 0.5, times 0.85 is 0.425, stored as 108.
            const float alpha = std::clamp((edge - std::hypot(dx, dy)) / 0.3f, 0.0f, 1.0f) * 0.85f;
            pixels[size_t(y) * size_t(width) + size_t(x)].a = uint8_t(alpha * 255.0f + 0.5f);
        }
    return pixels;
}
}

Shader* AddTintedTextureShader(ScriptedLevel& scene, SampleObjects& objects)
{
    ScriptedShaderRecord made;
    // The record is written first; the shader object is made only if that succeeded.
    if (!WriteTintedTextureShaderRecord(kTintedTextureShaderName, made.record) || (made.shader = objects.Make<Shader>(TypeRecords::Shader)) == nullptr)
    {
        ErrorString("Sample data: a scene's tinted-texture shader could not be made.");
        return nullptr;
    }
    made.shader->SetName(kTintedTextureShaderName);
    // WriteScriptedLevel needs both halves of the pair and refuses a shader lacking either.
    scene.shaders.push_back(made);
    return made.shader;
}

Material* AddTintedMaterial(ScriptedLevel& scene, SampleObjects& objects, Shader* shader, const char* name, Texture2D* texture, float repeats,
    int32_t queue)
{
    Material* material =
        shader != nullptr && texture != nullptr ? static_cast<Material*>(objects.Keep(Material::CreateMaterial(shader, 0))) : nullptr;
    if (material == nullptr)
        return nullptr;
    material->SetName(name);
    material->SetCustomRenderQueue(queue);
    TarvoPropertySheet& properties = material->GetWritableSavedProperties();
    TarvoTexEnv& mainTexture = properties.m_TexEnvs[Varnith::MakeFastPropertyName(GameTexts::kMainTextureProperty)];
    // The material holds the texture by instance ID, not by pointer, so the texture must be
    // written with the scene too; that is why both join its assets below.
    mainTexture.m_Texture = texture->GetInstanceID();
    mainTexture.m_Scale = Vector2f(repeats, 1.0f);
    properties.m_Colors[Varnith::MakeFastPropertyName("_Color")] = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    scene.assets.push_back(texture);
    scene.assets.push_back(material);
    return material;
}

Material* AddScorchMaterial(ScriptedLevel& scene, SampleObjects& objects, Shader* shader, const char* name, int32_t queue)
{
    // The sheet blends where it is drawn larger than it is.
    Texture2D* sheet = MakeVisualTexture(objects, (std::string(name) + "Sheet").c_str(), kGameScorchTileSide * kGameScorchColumns,
        kGameScorchTileSide * kGameScorchRows, DrawScorchSheet(), 1);
    return AddTintedMaterial(scene, objects, shader, name, sheet, 1.0f, queue);
}
