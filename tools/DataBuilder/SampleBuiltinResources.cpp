// "tarvo default resources": the objects the player's built-in resource
// table names, at the table's file IDs: the engine logo (its texture and its
// sprite, our own drawing), the error shader and the clear shader.
#include "tools/DataBuilder/DataBuilderParts.h"

#include <vector>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Graphics/Image/TextureFormat.h"
#include "Runtime/Graphics/Sprites/Sprite.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/Serialized/Shader.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

const char kSampleBuiltinResourcesFileName[] = "tarvo default resources";
const uint8_t kSampleEngineLogoColor[4] = { 40, 160, 220, 255 };

namespace
{
struct SampleBuiltinResources
{
    Shader* errorShader = nullptr;
    FixtureBytes errorShaderRecord{ kMemTempAlloc };
    Shader* clearShader = nullptr;
    FixtureBytes clearShaderRecord{ kMemTempAlloc };
    Texture2D* engineLogoTexture = nullptr;
    Sprite* engineLogoSprite = nullptr;
};

const int64_t kErrorShaderFileID = 17;
const int64_t kClearShaderFileID = 68;
const int64_t kEngineLogoTextureFileID = 10403;
const int64_t kEngineLogoSpriteFileID = 10404;
const char kEngineLogoName[] = "TarvoSplash-cube";

// The logo's picture: a disc in the logo colour ringed in white, on a
// transparent ground, so the centre is one solid colour and the corners
// show what lies under the logo.
std::vector<ColorRGBA32> DrawEngineLogo()
{
    const int32_t side = kSampleEngineLogoSide;
    const float centre = float(side) * 0.5f;
    const float outer = centre - 4.0f;
    const float inner = outer - 4.0f;
    std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side), ColorRGBA32(0, 0, 0, 0));
    const ColorRGBA32 fill(kSampleEngineLogoColor[0], kSampleEngineLogoColor[1], kSampleEngineLogoColor[2], kSampleEngineLogoColor[3]);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x)
        {
            const float dx = float(x) + 0.5f - centre, dy = float(y) + 0.5f - centre;
            const float distance2 = dx * dx + dy * dy;
            if (distance2 <= inner * inner)
                pixels[size_t(y) * size_t(side) + size_t(x)] = fill;
            else if (distance2 <= outer * outer)
                pixels[size_t(y) * size_t(side) + size_t(x)] = ColorRGBA32(255, 255, 255, 255);
        }
    return pixels;
}

bool MakeEngineLogo(SampleObjects& objects, SampleBuiltinResources& resources)
{
    Texture2D* texture = objects.Make<Texture2D>(TypeRecords::Texture2D);
    if (texture == nullptr)
        return false;
    texture->SetName(kEngineLogoName);
    const int32_t side = kSampleEngineLogoSide;
    if (!texture->InitTexture(side, side, kTexFormatRGBA32, 0, 1, -1, nullptr))
    {
        ErrorString("Sample data: the engine logo's texture could not be made.");
        return false;
    }
    texture->SetIsReadable(true);
    const std::vector<ColorRGBA32> pixels = DrawEngineLogo();
    texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
    Sprite* sprite = objects.Make<Sprite>(TypeRecords::Sprite);
    if (sprite == nullptr)
        return false;
    sprite->SetName(kEngineLogoName);
    sprite->Initialize(texture, Rectf(0.0f, 0.0f, float(side), float(side)), Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect,
        Vector4f(0.0f, 0.0f, 0.0f, 0.0f), 100.0f);
    resources.engineLogoTexture = texture;
    resources.engineLogoSprite = sprite;
    return true;
}

// The record is written as it is; the object gives it an instance ID and
// its class's tree.
Shader* MakeShader(SampleObjects& objects, bool (*write)(FixtureBytes&), FixtureBytes& record, const char* what)
{
    if (!write(record))
    {
        ErrorString(FormatString("Sample data: the %s could not be written.", what).c_str());
        return nullptr;
    }
    return objects.Make<Shader>(TypeRecords::Shader);
}

bool WriteBuiltinResources(const SampleBuiltinResources& resources, dynamic_array<uint8_t>& bytes)
{
    SerializedFileWriter writer;
    AddShaderRecord(writer, kErrorShaderFileID, resources.errorShader, resources.errorShaderRecord);
    AddShaderRecord(writer, kClearShaderFileID, resources.clearShader, resources.clearShaderRecord);
    writer.AddObject(*resources.engineLogoTexture, kEngineLogoTextureFileID);
    writer.AddObject(*resources.engineLogoSprite, kEngineLogoSpriteFileID);
    return WriteSampleFile(writer, bytes);
}
}

bool CanMakeSampleBuiltinResources()
{
    return TypeRecords::Shader.factory != nullptr && TypeRecords::Texture2D.factory != nullptr && TypeRecords::Sprite.factory != nullptr;
}

bool AddSampleBuiltinResourcesFile(SampleDataFiles& files)
{
    if (!CanMakeSampleBuiltinResources())
        return true;
    SampleObjects objects;
    SampleBuiltinResources resources;
    resources.errorShader = MakeShader(objects, &WriteErrorShaderRecord, resources.errorShaderRecord, "error shader");
    resources.clearShader = MakeShader(objects, &WriteClearShaderRecord, resources.clearShaderRecord, "clear shader");
    SampleDataFile file;
    return resources.errorShader != nullptr && resources.clearShader != nullptr && MakeEngineLogo(objects, resources)
        && AddSampleFile(files, kSampleBuiltinResourcesFileName, WriteBuiltinResources(resources, file.bytes), file);
}
