/*
 * Draws the game's UI sprites into one texture and puts four images on the HUD: a back panel, a
 * round mask with the portrait under it, and a badge. AddGameLevelHudImages makes the sheet at
 * once, records the objects with their rects, and wraps the level's fill so that FillHudImages
 * later assigns sprites and the meter's holders. The sheet is shared with that fill, which keeps
 * it alive. The labels and the pause menu are added last and reuse the panel sprite.
 */
#include "tools/DataBuilder/GameLevelHudImages.h"

#include <cmath>
#include <memory>
#include <vector>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Graphics/Texture2D/Texture2D.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/RectTransform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Scripts/Game/Actors/HealthMeter.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Masking/Mask.h"
#include "tools/DataBuilder/DataBuilderParts.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelHudLabels.h"
#include "tools/DataBuilder/GameLevelPauseMenu.h"
#include "tools/DataBuilder/GameLevelScreenshotPanel.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kGameHudBackPanelName[] = "HudBackPanel";
const char kGameHudPortraitMaskName[] = "HudPortraitMask";
const char kGameHudPortraitName[] = "HudPortrait";
const char kGameHudBadgeName[] = "HudBadge";
const ColorRGBA32 kGameUiPanelEdge(200, 210, 240, 255);
const ColorRGBA32 kGameUiPanelFill(24, 32, 56, 224);
const ColorRGBA32 kGameUiSquareColour(240, 160, 60, 255);

namespace
{
const char kHudImageClass[] = "TarvoUI.Image";
const char kHudMaskClass[] = "TarvoUI.Mask";
const char kHudSheetName[] = "GameUiSheet";
// Indexed by GameUiSprite, like kSheetCells and HudSheet::sprites; a new sprite needs its entry at
// the same place in both tables.
const char* const kHudSpriteNames[kGameUiSpriteCount] = { "UiPanel", "UiKnob", "UiCheck", "UiRoundMask", "UiSquare" };

// Each sprite's place in the sheet, in pixels.
constexpr int32_t kSheetWidth = 128;
constexpr int32_t kSheetHeight = 64;
// A square region: x and y are its lowest column and row, side its width and height.
struct SheetCell
{
    int32_t x, y, side;
};
// The cells must not overlap and must stay inside 128 by 64, as drawing does no clipping. The last
// covers columns 96 to 111 and rows 32 to 47; what lies beside and above it stays clear.
constexpr SheetCell kSheetCells[kGameUiSpriteCount] = { { 0, 0, 64 }, { 64, 0, 32 }, { 96, 0, 32 }, { 64, 32, 32 }, { 96, 32, 16 } };

const ColorRGBA32 kKnobColour(250, 250, 250, 255);
const ColorRGBA32 kCheckColour(40, 200, 90, 255);
const ColorRGBA32 kClear(0, 0, 0, 0);

bool InsideDisc(int32_t x, int32_t y, int32_t side)
{
    const float r = side * 0.5f, dx = x + 0.5f - r, dy = y + 0.5f - r;
    return dx * dx + dy * dy <= r * r;
}

// Each cell drawn in its own colours; everything else is clear.
std::vector<ColorRGBA32> DrawSheet()
{
    std::vector<ColorRGBA32> pixels(size_t(kSheetWidth) * size_t(kSheetHeight), kClear);
    // Takes coordinates relative to the cell and checks no bounds: one past the side would land in
    // a neighbouring cell or outside the vector.
    auto put = [&](const SheetCell& cell, int32_t x, int32_t y, ColorRGBA32 colour) { pixels[size_t(cell.y + y) * kSheetWidth + size_t(cell.x + x)] = colour; };
    // 12 / 3 gives the rim of 4 pixels. It has to stay within the sprite's border, or slicing
    // would stretch the rim along with the middle.
    const int32_t edge = int32_t(kGameUiPanelBorder) / 3;
    const SheetCell& panel = kSheetCells[kGameUiSpritePanel];
    for (int32_t y = 0; y < panel.side; ++y)
        for (int32_t x = 0; x < panel.side; ++x)
        {
            // With a side of 64 the rim is columns and rows 0 to 3 and 60 to 63.
            const bool rim = x < edge || y < edge || x >= panel.side - edge || y >= panel.side - edge;
            put(panel, x, y, rim ? kGameUiPanelEdge : kGameUiPanelFill);
        }
    // Both discs share a colour: the mask's is never shown, only its shape counts. Pixels outside
    // the disc keep the clear value they started with.
    for (GameUiSprite disc : { kGameUiSpriteKnob, kGameUiSpriteRoundMask })
    {
        const SheetCell& cell = kSheetCells[disc];
        for (int32_t y = 0; y < cell.side; ++y)
            for (int32_t x = 0; x < cell.side; ++x)
                if (InsideDisc(x, y, cell.side))
                    put(cell, x, y, kKnobColour);
    }
    // A check: the short stroke down to the lowest point, the long one up.
    const SheetCell& check = kSheetCells[kGameUiSpriteCheck];
    for (int32_t x = 4; x < check.side - 2; ++x)
    {
        const int32_t low = x < 12 ? 18 - (x - 4) : 10 + (x - 12);
        for (int32_t t = 0; t < 4; ++t)
            put(check, x, check.side - 1 - (low + t), kCheckColour);
    }
    const SheetCell& square = kSheetCells[kGameUiSpriteSquare];
    for (int32_t y = 0; y < square.side; ++y)
        for (int32_t x = 0; x < square.side; ++x)
            put(square, x, y, kGameUiSquareColour);
    return pixels;
}

// Lives behind a shared pointer held by the level's fill, so the sprites are still there when
// FillHudImages reads them.
struct HudSheet
{
    SampleObjects objects;
    Texture2D* texture = nullptr;
    Sprite* sprites[kGameUiSpriteCount] = {};

    bool Make()
    {
        texture = objects.Make<Texture2D>(TypeRecords::Texture2D);
        // The size and format must be set up before pixels are written; DrawSheet's vector has
        // exactly 128 * 64 = 8192 entries to match.
        if (texture == nullptr || !texture->InitTexture(kSheetWidth, kSheetHeight, kTexFormatRGBA32, 0, 1, 1, nullptr))
            return false;
        texture->SetName(kHudSheetName);
        texture->SetIsReadable(true);
        const std::vector<ColorRGBA32> pixels = DrawSheet();
        texture->SetPixels32(0, pixels.data(), int32_t(pixels.size()));
        for (int32_t which = 0; which < kGameUiSpriteCount; ++which)
        {
            const SheetCell& cell = kSheetCells[which];
            Sprite* sprite = objects.Make<Sprite>(TypeRecords::Sprite);
            if (sprite == nullptr)
                return false;
            // Only the panel is sliced. Its border of 12 on each side leaves 64 - 24 = 40 pixels
            // in the middle to stretch; the others have no border.
            const float border = which == kGameUiSpritePanel ? kGameUiPanelBorder : 0.0f;
            sprite->SetName(kHudSpriteNames[which]);
            sprite->Initialize(texture, Rectf(float(cell.x), float(cell.y), float(cell.side), float(cell.side)), Vector2f(0.5f, 0.5f), 0,
                kSpriteMeshTypeFullRect, Vector4f(border, border, border, border), 100.0f);
            // Stored only once initialised, so after a failure the remaining slots are null and
            // the caller must go by Make's result.
            sprites[which] = sprite;
        }
        return true;
    }

    // The texture, then its sprites in enum order. Called only after Make succeeded, as otherwise
    // the list would hold nulls.
    std::vector<Object*> Assets() const
    {
        std::vector<Object*> assets{ texture };
        assets.insert(assets.end(), sprites, sprites + kGameUiSpriteCount);
        return assets;
    }
};

// Anchored and pivoted at a corner of the parent: the panel at the
// screen's upper right, the rest at the upper left of their parents.
const GameHudRect kHudRects[] = {
    { kGameHudBackPanelName, kGameHudCanvasName, Vector2f(1.0f, 1.0f), Vector2f(-8.0f, -8.0f), Vector2f(360.0f, 112.0f) },
    { kGameHudPortraitMaskName, kGameHudBackPanelName, Vector2f(0.0f, 1.0f), Vector2f(16.0f, -16.0f), Vector2f(80.0f, 80.0f) },
    { kGameHudPortraitName, kGameHudPortraitMaskName, Vector2f(0.0f, 1.0f), Vector2f(-8.0f, 8.0f), Vector2f(96.0f, 96.0f) },
    { kGameHudBadgeName, kGameHudBackPanelName, Vector2f(0.0f, 1.0f), Vector2f(104.0f, -60.0f), Vector2f(32.0f, 32.0f) },
};

Ref<TarvoEngine::Sprite> SpriteScriptOf(Sprite* sprite) { return ScriptOf<TarvoEngine::Sprite>(Scripting::GetScriptingWrapper(sprite)); }

// Gives one object's image its sprite and drawing type; false when the object has no image
// behaviour.
bool FillHudImage(const ScriptedLevelContents& contents, const HudSheet& sheet, const char* object, GameUiSprite sprite, TarvoUI::ImageType type)
{
    Ref<TarvoUI::Image> image = BehaviourOf<TarvoUI::Image>(contents, object, kHudImageClass);
    if (image == nullptr)
        return false;
    image->m_Sprite = SpriteScriptOf(sheet.sprites[sprite]);
    image->m_Type = type;
    return true;
}

// Joins the sheet to the built level: images first, then the mask, then the meter. A failure part
// way leaves the earlier images assigned, but the false result fails the level's fill.
bool FillHudImages(const ScriptedLevelContents& contents, const HudSheet& sheet)
{
    Ref<TarvoGame::HealthMeter> meter = BehaviourOf<TarvoGame::HealthMeter>(contents, kGameHudName, "TarvoGame.HealthMeter");
    Ref<TarvoUI::Mask> mask = BehaviourOf<TarvoUI::Mask>(contents, kGameHudPortraitMaskName, kHudMaskClass);
    if (meter == nullptr || mask == nullptr || !FillHudImage(contents, sheet, kGameHudBackPanelName, kGameUiSpritePanel, TarvoUI::ImageType::Sliced) ||
        !FillHudImage(contents, sheet, kGameHudPortraitMaskName, kGameUiSpriteRoundMask, TarvoUI::ImageType::Simple) ||
        !FillHudImage(contents, sheet, kGameHudPortraitName, kGameUiSpriteSquare, TarvoUI::ImageType::Simple) ||
        !FillHudImage(contents, sheet, kGameHudBadgeName, kGameUiSpriteKnob, TarvoUI::ImageType::Simple))
        return false;
    // The mask's own disc stays invisible: only the portrait shows, round.
    mask->m_ShowMaskGraphic = false;
    // The meter hands the playing character's portrait and badge to them.
    meter->portraitHolder = TransformOf(contents, kGameHudPortraitName);
    meter->badgeHolder = TransformOf(contents, kGameHudBadgeName);
    // The meter's two sprite arrays are not made here: they must already exist with at least one
    // slot, so whatever makes them has to run earlier in the fill chain.
    meter->portraitSprites->Set(0, SpriteScriptOf(sheet.sprites[kGameUiSpriteSquare]));
    meter->badgeSprites->Set(0, SpriteScriptOf(sheet.sprites[kGameUiSpriteCheck]));
    return meter->portraitHolder != nullptr && meter->badgeHolder != nullptr;
}
}

std::function<bool(Object&)> PlaceGameHudRect(const GameHudRect& placed)
{
    // Captured by value, because callers may pass a temporary that is gone by the time the level
    // is built.
    return [placed](Object& component) {
        GameObject* object = static_cast<Tarvo::Component&>(component).GetGameObject();
        // The configured component is not the rect itself, so the rect is found through their
        // common object; without one the set-up fails.
        RectTransform* rect = object != nullptr ? static_cast<RectTransform*>(object->FindComponentOfType(&TypeRecords::RectTransform)) : nullptr;
        if (rect == nullptr)
            return false;
        // Equal anchors make the size delta the rect's real size, and the equal pivot makes the
        // position an offset from that corner. The portrait, 96 wide at (-8, 8) in an 80-wide
        // mask, thus overhangs the mask by 8 on every side.
        rect->SetAnchorMin(placed.anchor);
        rect->SetAnchorMax(placed.anchor);
        rect->SetPivot(placed.anchor);
        rect->SetAnchoredPosition(placed.position);
        rect->SetSizeDelta(placed.size);
        return true;
    };
}

void AddGameLevelHudImages(ScriptedLevel& level, int32_t builtinFont)
{
    std::shared_ptr<HudSheet> sheet = std::make_shared<HudSheet>();
    const bool made = sheet->Make();
    if (!made)
        ErrorString("Sample data: the HUD's sprite sheet could not be made.");
    for (const GameHudRect& placed : kHudRects)
    {
        level.objects.push_back({ placed.name, placed.parent, true, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
        // The canvas renderer's entry doubles as the hook that places the object's rect.
        level.components.push_back({ placed.name, &TypeRecords::CanvasRenderer, PlaceGameHudRect(placed) });
        level.behaviours.push_back({ placed.name, kHudImageClass, true });
    }
    // The mask sits on the object that also carries the round image, which gives it its shape.
    level.behaviours.push_back({ kGameHudPortraitMaskName, kHudMaskClass, true });
    // Keeps the earlier fill so that it runs before FillHudImages, which relies on the meter
    // already being set up.
    std::function<bool(const ScriptedLevelContents&)> previous = level.fill;
    level.fill = [previous, sheet, made](const ScriptedLevelContents& contents) {
        return made && (!previous || previous(contents)) && FillHudImages(contents, *sheet);
    };
    if (made)
    {
        const std::vector<Object*> assets = sheet->Assets();
        level.assets.insert(level.assets.end(), assets.begin(), assets.end());
    }
    // Called after level.fill is wrapped, so the labels' fill runs this one first. If the sheet
    // failed, the panel sprite here may be null, but the chain then stops before the labels' fill
    // uses it.
    AddGameLevelHudLabels(level, builtinFont, sheet->sprites[kGameUiSpritePanel]);
    AddGameLevelPauseMenu(level, builtinFont, sheet->sprites[kGameUiSpritePanel]);
    AddGameLevelScreenshotPanel(level);
}
