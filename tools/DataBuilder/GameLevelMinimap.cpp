/*
 * Builds the HUD's minimap in two stages. AddGameLevelMinimap draws the textures and sprites at
 * once and queues the objects, behaviours and assets; FillMinimap, chained onto the level's fill
 * callback, later finds those behaviours by object and class name and sets their fields. The
 * MinimapSheet carries the drawn images from the first stage to the second, and the kMarked table
 * drives both, so each object given a marker also gets its icon and colour.
 */
#include "tools/DataBuilder/GameLevelMinimap.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>
#include "Platform/ScriptRuntime/ScriptThreads.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Game/Minimap/MinimapFog.h"
#include "Scripts/Game/Minimap/MinimapFrame.h"
#include "Scripts/Game/Minimap/MinimapMarker.h"
#include "Scripts/Game/Minimap/MinimapView.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Masking/Mask.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelHudImages.h"
#include "tools/DataBuilder/GameLevelPrefabs.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kGameMinimapFrameName[] = "Minimap";
const char kGameMinimapViewName[] = "MinimapView";
const char kGameMinimapFogName[] = "MinimapFog";
// Measured from the canvas's upper right corner, so the negative values move the frame 16 units
// left and 128 down.
const Vector2f kGameMinimapPosition(-16.0f, -128.0f);

// The minimap's own names and steps, in a namespace of their own: the
// builder's sources are compiled in batches.
namespace GameLevelMinimapParts
{
const char kImageClass[] = "TarvoUI.Image";
const char kMaskClass[] = "TarvoUI.Mask";
const char kFrameClass[] = "TarvoGame.MinimapFrame";
const char kViewClass[] = "TarvoGame.MinimapView";
const char kFogClass[] = "TarvoGame.MinimapFog";
const char kSourceClass[] = "TarvoGame.MinimapSource";
const char kMarkerClass[] = "TarvoGame.MinimapMarker";
const char kTargetSetterClass[] = "TarvoGame.MinimapTargetSetter";

// A 64 x 32 sheet: the frame's disc on the left half, the markers' dot of
// 12 pixels at the right half's corner; both white, tinted by their images.
constexpr int32_t kSheetWidth = 64;
constexpr int32_t kSheetHeight = 32;
constexpr int32_t kDiscSide = 32;
// The dot covers columns 32 to 43 and rows 0 to 11 of the sheet.
constexpr int32_t kDotSide = 12;
// The fog's brush: a white disc, soft at its rim, of this many texels a
// side; it clears this many world units around the player.
constexpr int32_t kBrushSide = 32;
constexpr float kBrushWorldSize = 10.0f;

// An object of the level that gets a marker, and the tint of its white dot.
struct Marked
{
    const char* object;
    ColorRGBAf colour;
};
// A name added here needs an object of that name in the level: FillMinimap fails as a whole if one
// marker is not found.
const Marked kMarked[] = {
    { kGamePlayerCharacterName, ColorRGBAf(0.3f, 1.0f, 0.4f, 1.0f) },
    { kGameWalledEnemyName, ColorRGBAf(1.0f, 0.25f, 0.2f, 1.0f) },
    { kGameLookoutName, ColorRGBAf(1.0f, 0.25f, 0.2f, 1.0f) },
    { kGameArmedEnemyName, ColorRGBAf(1.0f, 0.25f, 0.2f, 1.0f) },
    { kGameGoalName, ColorRGBAf(1.0f, 0.9f, 0.2f, 1.0f) },
};

// The images made for the minimap. Make stops at its first failure and leaves the pointers it has
// not reached null, so users of the assets check each one.
struct MinimapSheet
{
    SampleObjects objects;
    Texture2D* texture = nullptr;
    Texture2D* brush = nullptr;
    Sprite* disc = nullptr;
    Sprite* dot = nullptr;

    // Cuts a square of side texels out of the sheet, starting at column x and row 0, with its
    // pivot in the middle. The texture must be set before this is called. Returns null when the
    // sprite could not be made.
    Sprite* MakeSprite(const char* name, float x, float side)
    {
        Sprite* sprite = objects.Make<Sprite>(TypeRecords::Sprite);
        if (sprite != nullptr)
        {
            sprite->SetName(name);
            sprite->Initialize(texture, Rectf(x, 0.0f, side, side), Vector2f(0.5f, 0.5f), 0, kSpriteMeshTypeFullRect, Vector4f(0, 0, 0, 0), 100.0f);
        }
        return sprite;
    }

    // The brush is a texture of its own rather than a part of the sheet, since the fog is given a
    // whole texture and not a sprite.
    bool MakeBrush()
    {
        brush = objects.Make<Texture2D>(TypeRecords::Texture2D);
        if (brush == nullptr || !brush->InitTexture(kBrushSide, kBrushSide, kTexFormatRGBA32, 0, 1, 1, nullptr))
            return false;
        brush->SetName("MinimapBrush");
        // A hard disc, point-sampled: the record gains each footprint once,
        // so a brush standing still (a paused level) adds nothing more,
        // where a soft edge would build up frame after frame.
        brush->SetFilterMode(0);
        std::vector<ColorRGBA32> pixels;
        const float r = kBrushSide * 0.5f;
        for (int32_t y = 0; y < kBrushSide; ++y)
            for (int32_t x = 0; x < kBrushSide; ++x)
            {
                // Measured from the texel's centre to the middle of the square, r = 16. Texel (0,
                // 0) lies hypot(15.5, 15.5), about 21.9, away and is clear; texel (0, 15) lies
                // about 15.5 away and is opaque.
                const bool inside = std::hypot(x + 0.5f - r, y + 0.5f - r) <= r;
                pixels.push_back(ColorRGBA32(255, 255, 255, inside ? 255 : 0));
            }
        brush->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        return true;
    }

    // Draws the brush, then the sheet, then cuts the sprites, which need the sheet's texture. True
    // only if all of them were made.
    bool Make()
    {
        if (!MakeBrush())
            return false;
        texture = objects.Make<Texture2D>(TypeRecords::Texture2D);
        if (texture == nullptr || !texture->InitTexture(kSheetWidth, kSheetHeight, kTexFormatRGBA32, 0, 1, 1, nullptr))
            return false;
        texture->SetName("MinimapSheet");
        // Starts fully transparent, so whatever the two discs leave out stays clear and the
        // sprites look round although they are cut as squares.
        std::vector<ColorRGBA32> pixels(size_t(kSheetWidth) * kSheetHeight, ColorRGBA32(0, 0, 0, 0));
        // Draws a white disc into the square that starts at column left and row 0. For the dot,
        // left = 32 and r = 6: its corner texel gives 5.5 * 5.5 * 2 = 60.5, over 36, and stays
        // clear, while x = 0, y = 5 gives 30.5 and is written at index 5 * 64 + 32 = 352.
        auto drawDisc = [&](int32_t left, int32_t side) {
            const float r = side * 0.5f;
            for (int32_t y = 0; y < side; ++y)
                for (int32_t x = 0; x < side; ++x)
                {
                    const float dx = x + 0.5f - r, dy = y + 0.5f - r;
                    if (dx * dx + dy * dy <= r * r)
                        pixels[size_t(y) * kSheetWidth + size_t(left + x)] = ColorRGBA32(255, 255, 255, 255);
                }
        };
        drawDisc(0, kDiscSide);
        drawDisc(kDiscSide, kDotSide);
        texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        disc = MakeSprite("MinimapDisc", 0.0f, float(kDiscSide));
        dot = MakeSprite("MinimapDot", float(kDiscSide), float(kDotSide));
        return disc != nullptr && dot != nullptr;
    }
};

// Script fields hold script objects, so the native sprite is passed on as its scripting wrapper.
Ref<TarvoEngine::Sprite> SpriteScript(Sprite* sprite) { return ScriptOf<TarvoEngine::Sprite>(Scripting::GetScriptingWrapper(sprite)); }

// Needs the level's behaviours to exist already. Returns false at the first one that is missing;
// fields set before that keep their new values.
bool FillMinimap(const ScriptedLevelContents& contents, const MinimapSheet& sheet)
{
    ScriptFrameScope frame;
    Ref<TarvoUI::Image> backdrop = BehaviourOf<TarvoUI::Image>(contents, kGameMinimapFrameName, kImageClass);
    Ref<TarvoGame::MinimapFrame> minimapFrame = BehaviourOf<TarvoGame::MinimapFrame>(contents, kGameMinimapFrameName, kFrameClass);
    Ref<TarvoGame::MinimapView> view = BehaviourOf<TarvoGame::MinimapView>(contents, kGameMinimapViewName, kViewClass);
    if (backdrop == nullptr || minimapFrame == nullptr || view == nullptr)
        return false;
    backdrop->m_Sprite = SpriteScript(sheet.disc);
    backdrop->m_Color = TarvoEngine::Color(0.04f, 0.06f, 0.12f, 0.75f);
    backdrop->m_RaycastTarget = false;
    minimapFrame->frameShape = TarvoGame::MinimapFrame::kCircle;
    Ref<TarvoGame::MinimapSettings> settings = New<TarvoGame::MinimapSettings>();
    // The backdrop's colour with alpha 0: the picture's background adds no tint of its own, and
    // the translucent disc behind it shows through.
    settings->backgroundColor = TarvoEngine::Color(0.04f, 0.06f, 0.12f, 0.0f);
    settings->solidColor = TarvoEngine::Color(0.85f, 0.88f, 0.95f, 1.0f);
    settings->pixelsPerUnit = kGameMinimapPixelsPerUnit;
    view->textureSettings = settings;
    Ref<TarvoGame::MinimapFog> fog = BehaviourOf<TarvoGame::MinimapFog>(contents, kGameMinimapFogName, kFogClass);
    if (fog == nullptr)
        return false;
    fog->brushTexture = ScriptOf<TarvoEngine::Texture2D>(Scripting::GetScriptingWrapper(sheet.brush));
    fog->brushSize = kBrushWorldSize;
    for (const Marked& marked : kMarked)
    {
        Ref<TarvoGame::MinimapMarker> marker = BehaviourOf<TarvoGame::MinimapMarker>(contents, marked.object, kMarkerClass);
        if (marker == nullptr)
            return false;
        marker->iconSprite = SpriteScript(sheet.dot);
        marker->iconColor = TarvoEngine::Color(marked.colour.r, marked.colour.g, marked.colour.b, marked.colour.a);
    }
    return true;
}
}

void AddGameLevelMinimap(ScriptedLevel& level)
{
    using namespace GameLevelMinimapParts;
    // Shared with the fill callback at the end, which reads the sprites and the brush after this
    // function has returned.
    std::shared_ptr<MinimapSheet> sheet = std::make_shared<MinimapSheet>();
    if (!sheet->Make())
        ErrorString("Sample data: the minimap's sprites could not be made.");
    const Vector2f side(kGameMinimapSide, kGameMinimapSide);
    const GameHudRect placed[] = {
        { kGameMinimapFrameName, kGameHudCanvasName, Vector2f(1.0f, 1.0f), kGameMinimapPosition, side },
        { kGameMinimapViewName, kGameMinimapFrameName, Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), side },
        // Over the view's picture, under the markers the frame makes.
        { kGameMinimapFogName, kGameMinimapFrameName, Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), side },
    };
    for (const GameHudRect& rect : placed)
    {
        level.objects.push_back({ rect.name, rect.parent, true, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
        level.components.push_back({ rect.name, &TypeRecords::CanvasRenderer, PlaceGameHudRect(rect) });
    }
    // Image and mask sit on the same object because the mask takes its shape from that image,
    // whose disc FillMinimap sets.
    level.behaviours.push_back({ kGameMinimapFrameName, kImageClass, true });
    level.behaviours.push_back({ kGameMinimapFrameName, kMaskClass, true });
    level.behaviours.push_back({ kGameMinimapFrameName, kFrameClass, true });
    level.behaviours.push_back({ kGameMinimapViewName, kViewClass, true });
    level.behaviours.push_back({ kGameMinimapFogName, kFogClass, true });
    // From here on the behaviours go onto objects that this function does not add: the tile map,
    // the player and the marked actors.
    level.behaviours.push_back({ GameTexts::kTileMapObjectName, kSourceClass, true });
    level.behaviours.push_back({ kGamePlayerCharacterName, kTargetSetterClass, true });
    for (const Marked& marked : kMarked)
        level.behaviours.push_back({ marked.object, kMarkerClass, true });
    // A failed Make can leave some of these null; only those that were made become assets of the
    // level.
    for (Texture2D* texture : { sheet->texture, sheet->brush })
        if (texture != nullptr)
            level.assets.push_back(texture);
    for (Sprite* sprite : { sheet->disc, sheet->dot })
        if (sprite != nullptr)
            level.assets.push_back(sprite);
    // The earlier callback is kept and runs first. If it fails, the minimap is not filled and the
    // failure is passed on; if there was none, only FillMinimap decides the result.
    const auto fill = level.fill;
    level.fill = [fill, sheet](const ScriptedLevelContents& contents) { return (!fill || fill(contents)) && FillMinimap(contents, *sheet); };
}
