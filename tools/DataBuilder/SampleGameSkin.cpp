// The default skin's 26 textures of the built-in resources, at the table's
// file IDs: our own drawing, a flat fill inside a 2-texel border of another
// colour, one fill colour per visual state, so a frame shows which state was
// drawn.
#include "tools/DataBuilder/DataBuilderParts.h"

#include <cstring>
#include <vector>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
// Each value before kFillCount indexes kSkinFills, so the order here and the order of the colours
// there must change together; kFillCount is the array's size.
enum SkinFill
{
    kFillNormal,
    kFillHover,
    kFillActive,
    kFillOn,
    kFillOnHover,
    kFillOnActive,
    kFillCount
};

const ColorRGBA32 kSkinFills[kFillCount] = { ColorRGBA32(150, 150, 150, 255), ColorRGBA32(60, 120, 230, 255), ColorRGBA32(230, 200, 40, 255),
    ColorRGBA32(40, 190, 90, 255), ColorRGBA32(40, 200, 200, 255), ColorRGBA32(220, 90, 40, 255) };
const ColorRGBA32 kSkinBorder(30, 30, 30, 255);

// The file IDs run without a gap, so row i has ID 11001 + i. NativeSkinStyle finds a texture by
// subtracting the first ID, so a new row belongs at the end and a row may not be moved or dropped
// without renumbering the styles' backgrounds.
const struct
{
    int64_t fileID;
    const char* name;
    SkinFill fill;
} kSkinTextures[kSampleGameSkinTextureCount] = {
    { 11001, "GameSkin/box.png", kFillNormal },
    { 11002, "GameSkin/button active.png", kFillActive },
    { 11003, "GameSkin/button hover.png", kFillHover },
    { 11004, "GameSkin/button on hover.png", kFillOnHover },
    { 11005, "GameSkin/button on.png", kFillOn },
    { 11006, "GameSkin/button.png", kFillNormal },
    { 11007, "GameSkin/horizontal scrollbar thumb.png", kFillNormal },
    { 11008, "GameSkin/horizontal scrollbar.png", kFillNormal },
    { 11009, "GameSkin/horizontalslider.png", kFillNormal },
    { 11010, "GameSkin/slider thumb active.png", kFillActive },
    { 11011, "GameSkin/slider thumb.png", kFillNormal },
    { 11012, "GameSkin/slidert humb hover.png", kFillHover },
    { 11013, "GameSkin/toggle active.png", kFillActive },
    { 11014, "GameSkin/toggle hover.png", kFillHover },
    { 11015, "GameSkin/toggle on hover.png", kFillOnHover },
    { 11016, "GameSkin/toggle on.png", kFillOn },
    { 11017, "GameSkin/toggle on active.png", kFillOnActive },
    { 11018, "GameSkin/toggle.png", kFillNormal },
    { 11019, "GameSkin/vertical scrollbar thumb.png", kFillNormal },
    { 11020, "GameSkin/vertical scrollbar.png", kFillNormal },
    { 11021, "GameSkin/verticalslider.png", kFillNormal },
    { 11022, "GameSkin/window on.png", kFillOn },
    { 11023, "GameSkin/window.png", kFillNormal },
    { 11024, "GameSkin/textfield.png", kFillNormal },
    { 11025, "GameSkin/textfield on.png", kFillOn },
    { 11026, "GameSkin/textfield hover.png", kFillHover },
};
}

// The index is a row of kSkinTextures and is not checked, so it must be from 0 to
// kSampleGameSkinTextureCount - 1.
const char* SampleGameSkinTextureName(int32_t index)
{
    return kSkinTextures[index].name;
}

// Looks up twice, row to fill and fill to colour: index 4 is "button on.png", whose kFillOn gives
// (40, 190, 90, 255). The index is not checked here either.
ColorRGBA32 SampleGameSkinFill(int32_t index)
{
    return kSkinFills[kSkinTextures[index].fill];
}

// Makes the textures through the caller's SampleObjects and stores them in table order. On false,
// the entries before the failed row are already set and the rest are left as they came in, so the
// array is only usable after true.
bool MakeSampleGameSkinTextures(SampleObjects& objects, Texture2D* (&textures)[kSampleGameSkinTextureCount])
{
    const int32_t side = kSampleGameSkinTextureSide;
    // One buffer serves every texture; each pass writes all of its pixels, so nothing of the
    // previous texture shows through.
    std::vector<ColorRGBA32> pixels(size_t(side) * size_t(side));
    for (int32_t i = 0; i < kSampleGameSkinTextureCount; ++i)
    {
        Texture2D* texture = objects.Make<Texture2D>(TypeRecords::Texture2D);
        if (texture == nullptr)
            return false;
        texture->SetName(kSkinTextures[i].name);
        if (!texture->InitTexture(side, side, kTexFormatRGBA32, 0, 1, -1, nullptr))
        {
            ErrorString(FormatString("Sample data: the skin texture %s could not be made.", kSkinTextures[i].name).c_str());
            return false;
        }
        const ColorRGBA32 fill = SampleGameSkinFill(i);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x)
            {
                // Coordinates start at 0, so columns and rows 0, 1, side - 2 and side - 1 are
                // border. A side of 8 would leave a 4 by 4 fill; a side of 4 or less would leave
                // none, and the states would look alike.
                const bool border = x < 2 || y < 2 || x >= side - 2 || y >= side - 2;
                pixels[size_t(y) * size_t(side) + size_t(x)] = border ? kSkinBorder : fill;
            }
        texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        texture->SetFilterMode(0);
        textures[i] = texture;
    }
    return true;
}

// Needs an array that MakeSampleGameSkinTextures filled completely, since each pointer is
// dereferenced without a test.
void AddSampleGameSkinTextures(SerializedFileWriter& writer, Texture2D* const (&textures)[kSampleGameSkinTextureCount])
{
    for (int32_t i = 0; i < kSampleGameSkinTextureCount; ++i)
        writer.AddObject(*textures[i], kSkinTextures[i].fileID);
}
