/*
 * Adds the HUD's texts, the counter row and the self-sizing message panel, and connects them to
 * the health meter, the level manager and the kills-left display. AddGameLevelHudLabels records
 * objects, components and behaviours from two tables, then wraps the level's fill. When the fill
 * runs, the earlier fill goes first, then the texts get their font and look, then the layout is
 * set, and last the scripts receive their labels. Objects are found again by name, so the tables
 * and the lookups share their constants.
 */
#include "tools/DataBuilder/GameLevelHudLabels.h"

#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Rendering/Sprites/Sprite.h"
#include "Scripts/Engine/IMGUI/Styles/GUIStyleEnums.h"
#include "Scripts/Game/Actors/HealthMeter.h"
#include "Scripts/Game/Level/LevelManager.h"
#include "Scripts/Game/Scene/SceneStartups.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"
#include "Scripts/UI/Layout/LinearLayoutGroup.h"
#include "Scripts/UI/Layout/SizeFitters.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelHudImages.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kGameHudCountersName[] = "HudCounters";
const char kGameHudKillsName[] = "HudKills";
const char kGameHudPrisonersName[] = "HudPrisoners";
const char kGameHudCharacterNameName[] = "HudCharacterName";
const char kGameHudDifficultyName[] = "HudDifficulty";
const char kGameHudMessagePanelName[] = "HudMessagePanel";
const char kGameHudMessageName[] = "HudMessage";
const char kGameHudKillsLeftName[] = "HudKillsLeft";
const char kGameLevelStartText[] = "Reach the goal!";
const ColorRGBA32 kGameHudTextColour(250, 220, 90, 255);

// Gives an empty reference for id 0 or an id that resolves to nothing; FillLabel stores that
// without failing.
Ref<TarvoEngine::Font> GameHudFont(int32_t builtinFont)
{
    Object* object = builtinFont != 0 ? InstanceIDToObject(builtinFont) : nullptr;
    return object != nullptr ? ScriptOf<TarvoEngine::Font>(Scripting::GetScriptingWrapper(object)) : Ref<TarvoEngine::Font>();
}

namespace
{
namespace TE = TarvoEngine;

const char kHudTextClass[] = "TarvoUI.Text";
const char kHudRowClass[] = "TarvoUI.HorizontalLayoutGroup";
const char kHudFitterClass[] = "TarvoUI.ContentSizeFitter";
const char kHudMirrorName[] = "HudMirror";
constexpr float kCounterSpacing = 24.0f;

// One text of the HUD. Its size decides who places it: a width above 0 means its own rect, a width
// of 0 leaves that to the parent's layout group.
struct HudLabel
{
    const char* name;
    const char* parent;
    int32_t fontSize;
    TE::TextAnchor alignment;
    // Becomes the object's active flag.
    bool shown;
    // Rects placed by a group keep (0, 0) here.
    Vector2f anchor, position, size;
};

// The panel's texts line up with its images: the portrait mask ends at 16 + 80 = 96 and the name
// starts at 104, while the badge ends at 104 + 32 = 136 and the difficulty starts at 144, a gap of
// 8 both times.
const HudLabel kHudLabels[] = {
    { kGameHudKillsName, kGameHudCountersName, 28, TE::TextAnchor::MiddleLeft, true, {}, {}, {} },
    { kGameHudPrisonersName, kGameHudCountersName, 28, TE::TextAnchor::MiddleLeft, true, {}, {}, {} },
    { kGameHudCharacterNameName, kGameHudBackPanelName, 24, TE::TextAnchor::UpperLeft, true, { 0, 1 }, { 104, -12 }, { 240, 32 } },
    { kGameHudDifficultyName, kGameHudBackPanelName, 20, TE::TextAnchor::MiddleLeft, true, { 0, 1 }, { 144, -60 }, { 200, 32 } },
    { kGameHudMessageName, kGameHudMessagePanelName, 24, TE::TextAnchor::MiddleCenter, true, {}, {}, {} },
    { kGameHudKillsLeftName, kGameHudCanvasName, 20, TE::TextAnchor::MiddleCenter, true, { 1, 1 }, { -16, -292 }, { 160, 28 } },
    // The mirrored text is never shown.
    { kHudMirrorName, kGameHudCanvasName, 20, TE::TextAnchor::UpperLeft, false, { 0, 0 }, { 0, 0 }, { 100, 20 } },
};

// The row of counters at the upper left, and the message panel at the top
// centre, whose fitter sizes it.
const GameHudRect kHudLabelRects[] = {
    { kGameHudCountersName, kGameHudCanvasName, Vector2f(0.0f, 1.0f), Vector2f(16.0f, -16.0f), Vector2f(260.0f, 40.0f) },
    { kGameHudMessagePanelName, kGameHudCanvasName, Vector2f(0.5f, 1.0f), Vector2f(0.0f, -16.0f), Vector2f(24.0f, 40.0f) },
};

// Sets one label's look from its table row; false when the object has no text behaviour. The
// text's font data must already exist, as it is written into and not created.
bool FillLabel(const ScriptedLevelContents& contents, const HudLabel& label, const Ref<TE::Font>& font)
{
    Ref<TarvoUI::Text> text = BehaviourOf<TarvoUI::Text>(contents, label.name, kHudTextClass);
    if (text == nullptr)
        return false;
    text->m_FontData->m_Font = font;
    text->m_FontData->m_FontSize = label.fontSize;
    text->m_FontData->m_Alignment = int32_t(label.alignment);
    // One line however long: the fitted rects are as wide as the text.
    text->m_FontData->m_HorizontalOverflow = 1;
    // The HUD's texts are only for reading, so they must not catch pointer input meant for what
    // lies under them.
    text->m_RaycastTarget = false;
    const ColorRGBA32 c = kGameHudTextColour;
    // Bytes become fractions of 255: red 250 is about 0.98, green 220 about 0.86, blue 90 about
    // 0.35, and alpha 255 is 1.
    text->m_Color = TE::Color(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f);
    return true;
}

// Sets up the two layout rows and the message panel's fitter and background; nothing is written
// unless the four behaviours are found.
bool FillLayout(const ScriptedLevelContents& contents, Sprite* panelSprite)
{
    Ref<TarvoUI::HorizontalLayoutGroup> counters = BehaviourOf<TarvoUI::HorizontalLayoutGroup>(contents, kGameHudCountersName, kHudRowClass);
    Ref<TarvoUI::HorizontalLayoutGroup> line = BehaviourOf<TarvoUI::HorizontalLayoutGroup>(contents, kGameHudMessagePanelName, kHudRowClass);
    Ref<TarvoUI::ContentSizeFitter> fitter = BehaviourOf<TarvoUI::ContentSizeFitter>(contents, kGameHudMessagePanelName, kHudFitterClass);
    Ref<TarvoUI::Image> panel = BehaviourOf<TarvoUI::Image>(contents, kGameHudMessagePanelName, "TarvoUI.Image");
    if (counters == nullptr || line == nullptr || fitter == nullptr || panel == nullptr)
        return false;
    // Each counter as wide as its text, as tall as the row.
    counters->m_Spacing = kCounterSpacing;
    // Otherwise the spare width of the 260-unit row would be shared out and push the counters
    // apart.
    counters->m_ExpandChildWidth = false;
    counters->m_ChildAlignment = TE::TextAnchor::MiddleLeft;
    // With neither direction expanded, the message keeps its preferred size and the fitter can
    // wrap the panel closely round it.
    line->m_ExpandChildWidth = false;
    line->m_ExpandChildHeight = false;
    line->m_ChildAlignment = TE::TextAnchor::MiddleCenter;
    // The padding adds 24 to the width and 16 to the height: a text 180 by 28 gives a panel of 204
    // by 44.
    line->m_Padding->set_left(12);
    line->m_Padding->set_right(12);
    line->m_Padding->set_top(8);
    line->m_Padding->set_bottom(8);
    // The fitter takes over both sizes, so the 24 by 40 given in the rect table is only a starting
    // value.
    fitter->m_HorizontalFit = TarvoUI::FitMode::PreferredSize;
    fitter->m_VerticalFit = TarvoUI::FitMode::PreferredSize;
    panel->m_Sprite = ScriptOf<TE::Sprite>(Scripting::GetScriptingWrapper(panelSprite));
    // Sliced, so the panel's rim keeps its width however long the message grows.
    panel->m_Type = TarvoUI::ImageType::Sliced;
    panel->m_RaycastTarget = false;
    return true;
}

// Null when the object or its text is missing, which FillMeterAndFlow tests after assigning.
Ref<TarvoUI::Text> LabelOf(const ScriptedLevelContents& contents, const char* name) { return BehaviourOf<TarvoUI::Text>(contents, name, kHudTextClass); }

// Hands the labels to the scripts that write them. The meter and the manager are checked first, so
// without either nothing is assigned.
bool FillMeterAndFlow(const ScriptedLevelContents& contents)
{
    Ref<TarvoGame::HealthMeter> meter = BehaviourOf<TarvoGame::HealthMeter>(contents, kGameHudName, "TarvoGame.HealthMeter");
    Ref<TarvoGame::LevelManager> manager = BehaviourOf<TarvoGame::LevelManager>(contents, GameTexts::kLevelManagerObjectName, "TarvoGame.LevelManager");
    if (meter == nullptr || manager == nullptr)
        return false;
    meter->killsLabel = LabelOf(contents, kGameHudKillsName);
    meter->prisonersLabel = LabelOf(contents, kGameHudPrisonersName);
    meter->characterNameLabel = LabelOf(contents, kGameHudCharacterNameName);
    meter->difficultyLabel = LabelOf(contents, kGameHudDifficultyName);
    meter->mirrorLabel = LabelOf(contents, kHudMirrorName);
    // The meter takes a list of message lines; the HUD has one.
    meter->messageLabels = Array<Ref<TarvoUI::Text>>::New(1);
    meter->messageLabels->Set(0, LabelOf(contents, kGameHudMessageName));
    // The level flow's messages go to the meter's message line.
    manager->messageText = meter;
    manager->showStartText = true;
    // Shown only because showStartText is set along with it.
    manager->startText = String::NewFromUTF8(kGameLevelStartText);
    Ref<TarvoGame::KillsRemainingText> killsLeft = BehaviourOf<TarvoGame::KillsRemainingText>(contents, kGameHudKillsLeftName, "TarvoGame.KillsRemainingText");
    if (killsLeft == nullptr)
        return false;
    // The same target constant the level is built with, so the display counts down to the level's
    // own number.
    killsLeft->killTarget = kGameLevelKillTarget;
    killsLeft->label = LabelOf(contents, kGameHudKillsLeftName);
    // The kills-left label needs no test here: FillLabel has already found it earlier in the same
    // fill.
    return meter->killsLabel != nullptr && meter->prisonersLabel != nullptr && meter->characterNameLabel != nullptr && meter->difficultyLabel != nullptr &&
        meter->mirrorLabel != nullptr && (*meter->messageLabels)[0] != nullptr;
}
}

void AddGameLevelHudLabels(ScriptedLevel& level, int32_t builtinFont, Sprite* panelSprite)
{
    for (const GameHudRect& placed : kHudLabelRects)
    {
        level.objects.push_back({ placed.name, placed.parent, true, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
        level.components.push_back({ placed.name, &TypeRecords::CanvasRenderer, PlaceGameHudRect(placed) });
        // Both rects carry a row: one lays out the counters, the other gives the message its
        // padding.
        level.behaviours.push_back({ placed.name, kHudRowClass, true });
    }
    level.behaviours.push_back({ kGameHudMessagePanelName, "TarvoUI.Image", true });
    // The fitter works from the row on the same object, which reports the text's size plus
    // padding.
    level.behaviours.push_back({ kGameHudMessagePanelName, kHudFitterClass, true });
    // Recorded ahead of its object, which the loop below adds; the entries go to separate lists
    // and are matched by name.
    level.behaviours.push_back({ kGameHudKillsLeftName, "TarvoGame.KillsRemainingText", true });
    for (const HudLabel& label : kHudLabels)
    {
        level.objects.push_back({ label.name, label.parent, label.shown, Vector3f(0.0f, 0.0f, 0.0f), true, kGameUILayer });
        // The kills counter has width 0 and gets an empty set-up function; the difficulty label
        // has width 200 and is placed.
        const bool placed = label.size.x > 0;
        level.components.push_back({ label.name, &TypeRecords::CanvasRenderer,
            placed ? PlaceGameHudRect({ label.name, label.parent, label.anchor, label.position, label.size }) : std::function<bool(Object&)>() });
        level.behaviours.push_back({ label.name, kHudTextClass, true });
    }
    std::function<bool(const ScriptedLevelContents&)> previous = level.fill;
    // The sprite is a raw pointer that must last until the fill runs. When the HUD images add
    // these labels, previous holds the sheet it belongs to and so keeps it alive.
    level.fill = [previous, builtinFont, panelSprite](const ScriptedLevelContents& contents) {
        if (previous && !previous(contents))
            return false;
        // Resolved once, when the fill runs and not when the level is described, and shared by the
        // labels.
        const Ref<TE::Font> font = GameHudFont(builtinFont);
        for (const HudLabel& label : kHudLabels)
            if (!FillLabel(contents, label, font))
                return false;
        // Comes after the loop, so a missing text fails the fill before any layout or script is
        // touched.
        return FillLayout(contents, panelSprite) && FillMeterAndFlow(contents);
    };
}
