/*
 * Makes the explosions' shaders and draws their textures from formulas, then enters them into the
 * data being built. MakeExplosionResources has to succeed first, because the Add functions use its
 * shaders and textures without null checks. Those functions write the objects themselves, let
 * another file refer to them, or register texture paths and shader names. They all depend on the
 * fixed order of the two name tables, and the local IDs follow from it.
 */
#include "tools/DataBuilder/ExplosionResources.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Resources/ResourceManager.h"
#include "Runtime/Shaders/ScriptMapper/ScriptMapper.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelVisuals.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// An index here also selects the shader's record, and MakeExplosionResources writes the records in
// this order: additive, blended, distortion.
const char* const kShaderNames[kExplosionShaderCount] = { GameTexts::kBlastAdditiveShader, GameTexts::kBlastBlendedShader, GameTexts::kBlastDistortionShader };
// Must stay in step with the list of drawn sheets in MakeExplosionResources, which is matched to
// these paths by index alone.
const char* const kTexturePaths[kExplosionTextureCount] = { GameTexts::kBlastFireballSheetPath, GameTexts::kBlastSmokeSheetPath,
    GameTexts::kBlastShockwaveTexturePath, GameTexts::kBlastSparksTexturePath, GameTexts::kBlastGlowTexturePath, GameTexts::kBlastHeatwaveNormalsPath };
const int32_t kSheetSide = 32;

uint8_t Byte(float value) { return uint8_t(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The distance of a texel's centre from the middle of a side × side tile,
// 0 there and 1 at the middle of an edge.
float Radius(int32_t x, int32_t y, int32_t side)
{
    // Corners lie beyond 1: on a 32 tile the first texel is at -15.5 / 16 in both axes, a radius
    // of about 1.37. Every shade has to cope with that.
    const float half = float(side) * 0.5f;
    return std::hypot((float(x) + 0.5f - half) / half, (float(y) + 0.5f - half) / half);
}

// A sheet of two side × side tiles, each drawn by shade(tile, r, angle).
template<class Shade>
std::vector<ColorRGBA32> DrawSheet(int32_t tiles, Shade shade)
{
    // Rows run across all tiles, as a texture expects. With two tiles a row has 64 texels, and x =
    // 40 is column 8 of tile 1.
    std::vector<ColorRGBA32> pixels;
    for (int32_t y = 0; y < kSheetSide; ++y)
        for (int32_t x = 0; x < kSheetSide * tiles; ++x)
        {
            const int32_t local = x % kSheetSide;
            const float angle = std::atan2(float(y) + 0.5f - kSheetSide * 0.5f, float(local) + 0.5f - kSheetSide * 0.5f);
            pixels.push_back(shade(x / kSheetSide, Radius(local, y, kSheetSide), angle));
        }
    return pixels;
}

// Fire: a hot yellow core going orange, its edge ragged by the angle.
ColorRGBA32 Fire(int32_t tile, float r, float angle)
{
    // Five lobes in the first tile, seven in the second. Whole multiples of the angle make the
    // edge join up where it wraps from pi to -pi. The edge stays between 0.65 and 0.95, inside the
    // tile.
    const float ragged = 0.8f + 0.15f * std::sin(angle * float(5 + 2 * tile));
    const float fall = std::clamp(1.0f - r / ragged, 0.0f, 1.0f);
    return ColorRGBA32(255, Byte(0.45f + 0.5f * fall), Byte(0.1f + 0.6f * fall * fall), Byte(fall));
}

// Smoke: a soft grey puff, lumpier in the second half.
ColorRGBA32 Smoke(int32_t tile, float r, float angle)
{
    // Three lobes, then six, with the edge between 0.75 and 0.95. Squaring the fall softens the
    // rim, and opacity never exceeds 0.9.
    const float lumps = 0.85f + 0.1f * std::sin(angle * float(3 + 3 * tile));
    const float fall = std::clamp(1.0f - r / lumps, 0.0f, 1.0f);
    return ColorRGBA32(200, 200, 200, Byte(fall * fall * 0.9f));
}

// Opaque at radius 0.75, fading to nothing at 0.55 and 0.95; Byte clamps the negative values
// elsewhere.
ColorRGBA32 Ring(int32_t, float r, float) { return ColorRGBA32(255, 255, 255, Byte(1.0f - std::abs(r - 0.75f) / 0.2f)); }

// Fully opaque out to radius 0.5, then a straight fade to clear at 1.
ColorRGBA32 Spark(int32_t, float r, float) { return ColorRGBA32(255, 255, 255, Byte((1.0f - r) * 2.0f)); }

ColorRGBA32 Glow(int32_t, float r, float)
{
    const float fall = std::clamp(1.0f - r, 0.0f, 1.0f);
    return ColorRGBA32(255, 255, 255, Byte(fall * fall));
}

// A lens of normals bulging out of the plane, flat at the edge: x and y
// point away from the centre, encoded as 0.5 + n / 2.
ColorRGBA32 Bulge(int32_t, float r, float angle)
{
    // The slope is zero at the centre, 0.5 at half radius and zero again at the edge. Past 1 the
    // sine would turn negative and tilt the corners inwards, so they're kept flat, encoded as 128,
    // 128, 255.
    const float slope = r < 1.0f ? std::sin(r * 3.14159265f) * 0.5f : 0.0f;
    return ColorRGBA32(Byte(0.5f + 0.5f * slope * std::cos(angle)), Byte(0.5f + 0.5f * slope * std::sin(angle)), Byte(1.0f - slope * 0.5f), 255);
}
}

// Both types need a registered factory before objects of them can be made.
bool CanMakeExplosionResources() { return TypeRecords::Texture2D.factory != nullptr && TypeRecords::Shader.factory != nullptr; }

// On failure it returns at once, leaving the resources partly filled.
bool MakeExplosionResources(SampleObjects& objects, ExplosionResources& resources)
{
    const bool written[kExplosionShaderCount] = { WriteParticleShaderRecord(kShaderNames[0], true, resources.shaderRecords[0]),
        WriteParticleShaderRecord(kShaderNames[1], false, resources.shaderRecords[1]), WriteHeatDistortionShaderRecord(kShaderNames[2], resources.shaderRecords[2]) };
    for (int32_t i = 0; i < kExplosionShaderCount; ++i)
    {
        // A shader whose record could not be written isn't made at all, so both failures end in
        // the same message.
        resources.shaders[i] = written[i] ? objects.Make<Shader>(TypeRecords::Shader) : nullptr;
        if (resources.shaders[i] == nullptr)
        {
            ErrorString(FormatString("Sample data: the explosion shader %s could not be made.", kShaderNames[i]).c_str());
            return false;
        }
        resources.shaders[i]->SetName(kShaderNames[i]);
    }
    // Fire and smoke have two tiles and come out 64 by 32; the others are 32 by 32.
    const std::vector<ColorRGBA32> pixels[kExplosionTextureCount] = { DrawSheet(2, Fire), DrawSheet(2, Smoke), DrawSheet(1, Ring), DrawSheet(1, Spark),
        DrawSheet(1, Glow), DrawSheet(1, Bulge) };
    for (int32_t i = 0; i < kExplosionTextureCount; ++i)
    {
        // The width follows from the texel count: 2048 / 32 = 64 for a two-tile sheet.
        const int32_t width = int32_t(pixels[i].size()) / kSheetSide;
        // Bilinear: the particles are drawn at every size.
        resources.textures[i] = MakeVisualTexture(objects, kTexturePaths[i], width, kSheetSide, pixels[i], 1);
        if (resources.textures[i] == nullptr)
            return false;
    }
    return true;
}

// Lets a file refer to these objects while they are stored in the resources file. The IDs must be
// the ones AddExplosionObjects gives out, so both need the same first ID and the same order. From
// 100, shaders take 100 to 102 and textures 103 to 108.
void AddExplosionForeignObjects(SerializedFileWriter& writer, const ExplosionResources& resources, int64_t firstLocalID)
{
    SerializedFileWriterExternal file;
    file.pathName = kResourcesFileName;
    int64_t localID = firstLocalID;
    for (Shader* shader : resources.shaders)
        writer.AddForeignObject(shader->GetInstanceID(), file, localID++);
    for (Texture2D* texture : resources.textures)
        writer.AddForeignObject(texture->GetInstanceID(), file, localID++);
}

// Stores the objects themselves, using nine consecutive local IDs from the first; the caller has
// to keep that range free.
void AddExplosionObjects(SerializedFileWriter& writer, const ExplosionResources& resources, int64_t firstLocalID)
{
    int64_t localID = firstLocalID;
    for (int32_t i = 0; i < kExplosionShaderCount; ++i)
        AddShaderRecord(writer, localID++, resources.shaders[i], resources.shaderRecords[i]);
    for (Texture2D* texture : resources.textures)
        writer.AddObject(*texture, localID++);
}

// Only the textures get a path; the shaders are entered by name in AddExplosionShaders.
void AddExplosionResourcePaths(ResourceManager& manager, const ExplosionResources& resources)
{
    for (int32_t i = 0; i < kExplosionTextureCount; ++i)
        manager.AddPath(SampleResourceKey(kTexturePaths[i]), PPtr<Object>(resources.textures[i]->GetInstanceID()));
}

// The names are the ones set on the shaders when they were made, so both agree.
void AddExplosionShaders(ScriptMapper& mapper, const ExplosionResources& resources)
{
    for (int32_t i = 0; i < kExplosionShaderCount; ++i)
        mapper.m_Shaders.m_ObjectToName.emplace(ShaderReference{ resources.shaders[i]->GetInstanceID() }, core::string(kShaderNames[i]));
}
