/*
 * Builds the main menu and level select scenes in two phases. The scene functions first list
 * objects, behaviours and placed UI on a ScriptedLevel by name; the function stored in scene.fill
 * later looks those names up in the finished contents and sets the behaviours' fields. The name
 * constants therefore tie the halves together, and a renamed object has to change on both sides. A
 * button that leads to another scene gets its loading behaviour in the first phase and its target
 * scene in the second. Both scene functions set scene.fill first and finish the kit last, because
 * the kit places its own fill ahead of it.
 */
#include "tools/DataBuilder/FrontEndScenes.h"

#include "Scripts/Game/FrontEnd/CharacterSummary.h"
#include "Scripts/Game/FrontEnd/Menus/LevelSelectButton.h"
#include "Scripts/Game/FrontEnd/Menus/MenuStartComponents.h"
#include "Scripts/Game/FrontEnd/MenuButtons.h"
#include "Scripts/Game/FrontEnd/Utilities/UtilityComponents.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/UI/Events/EventSystem.h"
#include "Scripts/UI/Graphics/Image.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/FrontEndLayout.h"
#include "tools/DataBuilder/LevelEntryPanel.h"
#include "tools/DataBuilder/FrontEndMenuPanels.h"
#include "tools/DataBuilder/FrontEndRoster.h"
#include "tools/DataBuilder/FrontEndMusic.h"
#include "tools/DataBuilder/GameBuildAudio.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelData.h"
#include "tools/DataBuilder/GameLevelScene.h"

// Defined outside the unnamed namespace because the header declares them extern for other code to
// read. The header must stay included here: a const array at namespace scope would otherwise have
// internal linkage and the declarations would find no definition.
const char kGameMenuPlayName[] = "MenuPlay";
const char kGameMenuProgressionName[] = "MenuProgression";
const char kGameMenuStatisticsName[] = "MenuStatistics";
const char kGameMenuQuitName[] = "MenuQuit";
const char kGameMenuMusicName[] = "MenuMusic";
const char kGameLevelSelectFirstName[] = "LevelButton1";
// Parallel to kMenuDemoScenes and kMenuDemoLabels: index 0 names the object "DemoExplosionBench",
// loads the explosion bench scene and reads "Explosions". An entry has to be added at the same
// index in all three. Too many entries fail to compile, but too few leave a null pointer at the
// end without an error.
const char* const kGameMenuDemoNames[kGameMenuDemoCount] = { "DemoExplosionBench", "DemoProjectileShowcase", "DemoControls", "DemoSceneKit",
    "DemoPool", "DemoInputTest", "DemoJoin", "DemoStatsBenchmark", "DemoEffectShowcase", "DemoPrefabBrowser" };

namespace
{
namespace TG = TarvoGame;

const char kMenuLoadSceneClass[] = "TarvoGame.LoadSceneButton";
const char kMenuCanvasName[] = "MenuCanvas";
const char kMenuStartName[] = "MenuStart";
const char kMenuPointsMarkerName[] = "MenuPointsMarker";
const char kLevelSelectCanvasName[] = "LevelSelectCanvas";
const char kLevelSelectBackName[] = "LevelSelectBack";
// The index is the difficulty: FillMenu casts it straight to DifficultyChoice, so the order here
// has to follow that enum's values. The marker names and the labels in GameMenuScene use the same
// index.
const char* const kDifficultyButtonNames[] = { "DifficultyEasy", "DifficultyNormal", "DifficultyHard", "DifficultyInsane" };
const char* const kDifficultyMarkerNames[] = { "DifficultyEasyMarker", "DifficultyNormalMarker", "DifficultyHardMarker", "DifficultyInsaneMarker" };
// These points serve as anchor and pivot at once, so an offset is measured between matching points
// of the rect and its parent. With kMenuTop, y = -32 puts the rect's top edge 32 units below the
// canvas top; with kMenuBottom, y = 40 puts its bottom edge 40 units above the canvas bottom.
const Vector2f kMenuCentre(0.5f, 0.5f);
const Vector2f kMenuTop(0.5f, 1.0f);
const Vector2f kMenuBottom(0.5f, 0.0f);
const Vector2f kMenuButtonSize(320.0f, 64.0f);
const Vector2f kMenuTopLeft(0.0f, 1.0f);
const Vector2f kMenuTopRight(1.0f, 1.0f);
const char kMenuSummaryName[] = "MenuSummary";
const char kMenuSummaryPointsBadgeName[] = "SummaryPointsBadge";
const char kMenuSummaryNewName[] = "SummaryNew";
// The demo scenes of the build, in the list's order under the demo names.
const char* const kMenuDemoScenes[kGameMenuDemoCount] = { GameTexts::kExplosionBenchSceneName, GameTexts::kProjectileShowcaseSceneName,
    GameTexts::kControlsDemoSceneName, GameTexts::kSceneKitDemoSceneName, GameTexts::kPoolDemoSceneName, GameTexts::kInputTestSceneName,
    GameTexts::kJoinDemoSceneName, GameTexts::kStatsBenchmarkSceneName, GameTexts::kEffectShowcaseSceneName, GameTexts::kPrefabBrowserSceneName };
const char* const kMenuDemoLabels[kGameMenuDemoCount] = { "Explosions", "Projectiles", "Controls", "Scene Kit", "Pools", "Input Test", "Join",
    "Benchmark", "Effects", "Prefabs" };
// The list's buttons, row by row down each column; the first column on
// the right.
const Vector2f kMenuDemoButtonSize(180.0f, 48.0f);
// The steps include the gaps: 56 less the 48 of a button's height leaves 8 units between rows, and
// 192 less its 180 width leaves 12 between columns. A change to the row step or the top also moves
// the end of the list, which the static_assert in GameMenuScene checks against the panel buttons'
// layout.
constexpr float kMenuDemoRowStep = 56.0f;
constexpr float kMenuDemoColumnStep = 192.0f;
constexpr float kMenuDemoTop = -80.0f;

// The scene's first selection, where a controller starts.
bool SelectFirstInScene(const ScriptedLevelContents& contents, const char* object)
{
    // The event system is found under the shared object name, so the scene must have called
    // AddGameEventSystem. The lookup fails, and the fill with it, when either the system or the
    // named object is absent.
    Ref<TarvoUI::EventSystem> system = BehaviourOf<TarvoUI::EventSystem>(contents, GameTexts::kEventSystemObjectName, "TarvoUI.EventSystem");
    Ref<TarvoEngine::GameObject> first = GameObjectOf(contents, object);
    if (system == nullptr || first == nullptr)
        return false;
    system->m_FirstSelected = first;
    return true;
}

// Connects the card that AddSummaryCard lists to its behaviour. It opens no ScriptFrameScope of
// its own and runs inside the one FillMenu holds. The references are stored first and tested
// together at the end, so one missing part is enough to return false.
bool FillSummary(const ScriptedLevelContents& contents)
{
    Ref<TG::CharacterSummary> summary = BehaviourOf<TG::CharacterSummary>(contents, kMenuSummaryName, "TarvoGame.CharacterSummary");
    if (summary == nullptr)
        return false;
    summary->nameText = FrontEndTextOf(contents, "SummaryName");
    summary->gradeNameText = FrontEndTextOf(contents, "SummaryGrade");
    summary->pointsText = FrontEndTextOf(contents, "SummaryPoints");
    summary->portraitTarget = BehaviourOf<TarvoUI::Image>(contents, "SummaryPortrait", "TarvoUI.Image");
    summary->badgeTarget = BehaviourOf<TarvoUI::Image>(contents, "SummaryBadge", "TarvoUI.Image");
    summary->pointsBadge = GameObjectOf(contents, kMenuSummaryPointsBadgeName);
    summary->newCharacterBadge = GameObjectOf(contents, kMenuSummaryNewName);
    // The waiting badge pulses between white and gold.
    Ref<TG::ColorPingPong> pulse = BehaviourOf<TG::ColorPingPong>(contents, kMenuSummaryNewName, "TarvoGame.ColorPingPong");
    if (pulse == nullptr)
        return false;
    pulse->colorA = TarvoEngine::Color(1.0f, 1.0f, 1.0f, 1.0f);
    pulse->colorB = TarvoEngine::Color(1.0f, 0.8f, 0.2f, 1.0f);
    pulse->period = 0.5f;
    // The new-character badge is a UI image, so the pulse is told to work on the UI graphic.
    pulse->useUiGraphic = true;
    return summary->nameText != nullptr && summary->gradeNameText != nullptr && summary->pointsText != nullptr && summary->portraitTarget != nullptr &&
        summary->badgeTarget != nullptr && summary->pointsBadge != nullptr && summary->newCharacterBadge != nullptr;
}

bool FillDemoList(const ScriptedLevelContents& contents)
{
    // Stops at the first button that cannot be given its scene; those before it keep theirs, but
    // the false return fails the whole menu fill.
    for (int32_t i = 0; i < kGameMenuDemoCount; ++i)
        if (!FillSceneLoad(contents, kGameMenuDemoNames[i], kMenuDemoScenes[i]))
            return false;
    return true;
}

// Runs after the kit's own fill, as Finish arranges, and takes the kit for the roster's sake.
// Every early return of false reports the fill as failed rather than leaving a half-connected menu
// to pass unnoticed.
bool FillMenu(const ScriptedLevelContents& contents, const FrontEndSceneKit& kit)
{
    ScriptFrameScope frame;
    for (int32_t i = 0; i < 4; ++i)
    {
        Ref<TG::DifficultyButton> button = BehaviourOf<TG::DifficultyButton>(contents, kDifficultyButtonNames[i], "TarvoGame.DifficultyButton");
        if (button == nullptr)
            return false;
        // The loop index becomes the choice, so button 0, "DifficultyEasy", gets the enum's value
        // 0 and button 3, "DifficultyInsane", gets 3.
        button->difficulty = static_cast<TG::DifficultyChoice>(i);
        button->selectedMarker = GameObjectOf(contents, kDifficultyMarkerNames[i]);
    }
    Ref<TG::DifficultyDefault> difficulty = BehaviourOf<TG::DifficultyDefault>(contents, kMenuStartName, "TarvoGame.DifficultyDefault");
    Ref<TG::SkillPointsIndicator> points = BehaviourOf<TG::SkillPointsIndicator>(contents, kMenuStartName, "TarvoGame.SkillPointsIndicator");
    if (difficulty == nullptr || points == nullptr)
        return false;
    difficulty->defaultDifficulty = TG::DifficultyChoice::Normal;
    points->marker = GameObjectOf(contents, kMenuPointsMarkerName);
    // The marker's image is fetched by its class name but held as a plain Behaviour, the type the
    // field is given here. Object and image belong to the same marker, the pip on the corner of
    // the progression button.
    points->markerBehaviour = BehaviourOf<TarvoEngine::Behaviour>(contents, kMenuPointsMarkerName, "TarvoUI.Image");
    // The chain stops at the first failure, so later steps do not run after it. The quit button is
    // absent because its class loads no scene, and the first selection comes last, on the play
    // button.
    return FillGameRoster(contents, kit) && FillSceneLoad(contents, kGameMenuPlayName, GameTexts::kLevelSelectSceneName) &&
        FillSceneLoad(contents, kGameMenuProgressionName, GameTexts::kProgressionSceneName) &&
        FillSceneLoad(contents, kGameMenuStatisticsName, GameTexts::kStatisticsSceneName) && FillSummary(contents) && FillDemoList(contents) &&
        SelectFirstInScene(contents, kGameMenuPlayName);
}

// Needs no sprites or made names, so unlike FillMenu it takes no kit and can be stored in
// scene.fill as a plain function pointer. Both behaviours it looks up first sit on the same button
// object: one holds the level number and lock, the other the scene to load.
bool FillLevelSelect(const ScriptedLevelContents& contents)
{
    ScriptFrameScope frame;
    Ref<TG::LevelSelectButton> level = BehaviourOf<TG::LevelSelectButton>(contents, kGameLevelSelectFirstName, "TarvoGame.LevelSelectButton");
    Ref<TG::LoadLevelButton> load = BehaviourOf<TG::LoadLevelButton>(contents, kGameLevelSelectFirstName, "TarvoGame.LoadLevelButton");
    if (level == nullptr || load == nullptr)
        return false;
    // Open from the start: the first level needs no level before it.
    level->levelNumber = kGameLevelNumber;
    level->lockByHighestLevel = true;
    level->requiredLevel = kGameLevelNumber;
    load->sceneName = String::NewFromUTF8(kGameLevelSceneName);
    return FillSceneLoad(contents, kLevelSelectBackName, GameTexts::kMenuSceneName) && SelectFirstInScene(contents, kGameLevelSelectFirstName);
}
}

// The selected character's card at the upper left: portrait, name, grade
// badge and name, the points badge with its count and the new-character
// badge (both shown by the card when due).
void AddSummaryCard(ScriptedLevel& scene, FrontEndSceneKit& kit)
{
    // The parts below are children of this 300 x 170 rect and are placed from its upper-left
    // corner. The name begins at x = 120 and is 180 wide, the grade begins at 172 and is 128 wide,
    // so both end at the card's right edge of 300. The badges at y = -124 are 40 high and end at
    // 164, inside the height.
    kit.Rect({ kMenuSummaryName, kMenuCanvasName, kMenuTopLeft, Vector2f(24.0f, -24.0f), Vector2f(300.0f, 170.0f) });
    scene.behaviours.push_back({ kMenuSummaryName, "TarvoGame.CharacterSummary", true });
    kit.Image({ "SummaryPortrait", kMenuSummaryName, kMenuTopLeft, Vector2f(0.0f, 0.0f), Vector2f(110.0f, 110.0f) }, kFrontPortrait0);
    kit.Label({ "SummaryName", kMenuSummaryName, kMenuTopLeft, Vector2f(120.0f, 0.0f), Vector2f(180.0f, 40.0f) }, 30, "");
    kit.Image({ "SummaryBadge", kMenuSummaryName, kMenuTopLeft, Vector2f(120.0f, -52.0f), Vector2f(44.0f, 44.0f) }, kFrontBadge0);
    kit.Label({ "SummaryGrade", kMenuSummaryName, kMenuTopLeft, Vector2f(172.0f, -56.0f), Vector2f(128.0f, 36.0f) }, 22, "");
    // Starts inactive, as does the new-character badge below. The count is a child of this badge
    // rather than of the card, so it is hidden and shown together with it.
    kit.Image({ kMenuSummaryPointsBadgeName, kMenuSummaryName, kMenuTopLeft, Vector2f(0.0f, -124.0f), Vector2f(40.0f, 40.0f) }, kFrontLevelPip, false);
    kit.Label({ "SummaryPoints", kMenuSummaryPointsBadgeName, kMenuCentre, Vector2f(0.0f, 0.0f), Vector2f(40.0f, 40.0f) }, 20, "");
    kit.Image({ kMenuSummaryNewName, kMenuSummaryName, kMenuTopLeft, Vector2f(52.0f, -124.0f), Vector2f(40.0f, 40.0f) }, kFrontBadge4, false);
    scene.behaviours.push_back({ kMenuSummaryNewName, "TarvoGame.ColorPingPong", true });
}

// A scene button per demo scene of the build, down the right side.
void AddDemoList(ScriptedLevel& scene, FrontEndSceneKit& kit)
{
    kit.Label({ "MenuDemos", kMenuCanvasName, kMenuTopRight, Vector2f(-24.0f, -24.0f), Vector2f(280.0f, 44.0f) }, 30, "Demos");
    for (int32_t i = 0; i < kGameMenuDemoCount; ++i)
    {
        // Integer division picks the column and the remainder the row. For i = 7 with 5 rows:
        // column 1, row 2, so x = -24 - 192 = -216 and y = -80 - 2 * 56 = -192. The minus on the
        // column step makes the second column stand to the left of the first.
        const Vector2f at(-24.0f - kMenuDemoColumnStep * float(i / kGameMenuDemoRows), kMenuDemoTop - kMenuDemoRowStep * float(i % kGameMenuDemoRows));
        kit.Button({ kGameMenuDemoNames[i], kMenuCanvasName, kMenuTopRight, at, kMenuDemoButtonSize }, kMenuDemoLabels[i]);
        scene.behaviours.push_back({ kGameMenuDemoNames[i], kMenuLoadSceneClass, true });
    }
}

ScriptedLevel GameMenuScene(const GameBuildAudio& audio)
{
    ScriptedLevel scene;
    AddClearingCamera(scene, "MenuCamera");
    AddGameEventSystem(scene);
    AddGameRoster(scene);
    FrontEndSceneKit kit(scene, kMenuCanvasName);
    kit.Label({ "MenuTitle", kMenuCanvasName, kMenuTop, Vector2f(0.0f, -32.0f), Vector2f(640.0f, 72.0f) }, 48, "Main Menu");
    // One row per main button, from top to bottom. A row of the scene-loading class also needs a
    // FillSceneLoad call in FillMenu, or it stays without a target; Quit has a class of its own
    // and needs none.
    const struct
    {
        const char* name;
        const char* label;
        const char* className;
    } buttons[] = { { kGameMenuPlayName, "Play", kMenuLoadSceneClass }, { kGameMenuProgressionName, "Characters", kMenuLoadSceneClass },
        { kGameMenuStatisticsName, "Statistics", kMenuLoadSceneClass }, { kGameMenuQuitName, "Quit", "TarvoGame.QuitButton" } };
    // The first button takes the shared play layout and the others follow one step lower each,
    // keeping its anchor and size. Moving that layout therefore moves the whole column.
    Vector2f position = kGameMenuPlayLayout.position;
    for (const auto& button : buttons)
    {
        kit.Button({ button.name, kMenuCanvasName, kGameMenuPlayLayout.anchor, position, kGameMenuPlayLayout.size }, button.label);
        scene.behaviours.push_back({ button.name, button.className, true });
        position.y -= kGameMenuButtonStep;
    }
    // A child of the progression button, pinned to its upper-right corner. Offset by 12 units both
    // ways, the 28-unit pip sticks out 12 units past the corner and overlaps the button by 16.
    kit.Image({ kMenuPointsMarkerName, kGameMenuProgressionName, Vector2f(1.0f, 1.0f), Vector2f(12.0f, 12.0f), Vector2f(28.0f, 28.0f) }, kFrontLevelPip);
    const char* const difficultyLabels[] = { "Easy", "Normal", "Hard", "Insane" };
    for (int32_t i = 0; i < 4; ++i)
    {
        // The centres fall at x = -390, -130, 130 and 390, symmetric about the canvas centre. At
        // 220 units wide and 260 apart the buttons leave gaps of 40.
        kit.Button({ kDifficultyButtonNames[i], kMenuCanvasName, kMenuBottom, Vector2f(-390.0f + 260.0f * i, 40.0f), Vector2f(220.0f, 56.0f) }, difficultyLabels[i]);
        scene.behaviours.push_back({ kDifficultyButtonNames[i], "TarvoGame.DifficultyButton", true });
        kit.Image({ kDifficultyMarkerNames[i], kDifficultyButtonNames[i], Vector2f(0.0f, 0.5f), Vector2f(8.0f, 0.0f), Vector2f(24.0f, 24.0f) }, kFrontLevelPip, false);
    }
    AddSummaryCard(scene, kit);
    AddDemoList(scene, kit);
    // An object without any UI that carries the start-up behaviours. FillMenu finds the difficulty
    // default and the points indicator on it by this name, and the volumes and the rate prompt are
    // given the same name.
    scene.objects.push_back({ kMenuStartName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    for (const char* className : { "TarvoGame.PreferenceBootstrap", "TarvoGame.DifficultyDefault", "TarvoGame.ShowCursor", "TarvoGame.SkillPointsIndicator" })
        scene.behaviours.push_back({ kMenuStartName, className, true });
    // The lambda holds a copy of the kit, which shares the kit's state but also its reference to
    // the local scene. The fill runs later, so it may use the copy for SpriteOf and Name and must
    // not add elements through it.
    scene.fill = [kit](const ScriptedLevelContents& contents) { return FillMenu(contents, kit); };
    // Below the demo list, in the same column.
    const float columnTop = kGameMenuPanelButtonLayout.position.y;
    // Five rows of 56 below -80 end at -360, which the panel buttons' layout must equal. The exact
    // comparison of floats holds because these are whole numbers a float represents exactly.
    // Changing the list's top, step or row count without the layout stops the build here.
    static_assert(kGameMenuPanelButtonLayout.position.y == kMenuDemoTop - kMenuDemoRowStep * kGameMenuDemoRows);
    AudioMixer* mixer = FrontEndMixerOf(audio.mixer);
    AddFrontEndVolumes(scene, kMenuStartName, mixer);
    AddMenuOptionsPanel(scene, kit, kMenuCanvasName, columnTop, mixer);
    // The title's loop plays on into the menu, and comes back after a level.
    AddFrontEndTitleMusic(scene, kGameMenuMusicName, audio);
    // The options panel, the rate prompt and the web link take positions 0, 1 and 2 of one column,
    // a button step apart.
    AddMenuRatePrompt(scene, kit, kMenuCanvasName, columnTop - kGameMenuPanelButtonStep, kMenuStartName);
    AddMenuWebLink(scene, kit, kMenuCanvasName, columnTop - 2.0f * kGameMenuPanelButtonStep);
    // The offer to continue the last level, beside the column of buttons.
    AddLevelEntryPanel(scene, kGameMenuEntryPanelLayout);
    // Comes after the last element is added and scene.fill is set, since it places the kit's fill
    // before the scene's. The result can be ignored: on failure it logs an error and leaves a fill
    // that fails the build.
    kit.Finish();
    return scene;
}

ScriptedLevel GameLevelSelectScene()
{
    ScriptedLevel scene;
    AddClearingCamera(scene, "LevelSelectCamera");
    AddGameEventSystem(scene);
    FrontEndSceneKit kit(scene, kLevelSelectCanvasName);
    kit.Label({ "LevelSelectTitle", kLevelSelectCanvasName, kMenuTop, Vector2f(0.0f, -32.0f), Vector2f(640.0f, 72.0f) }, 48, "Choose a Level");
    // The level button's place comes from the shared layout, while the title and the back button
    // are placed by numbers here.
    const FrontEndLayoutRect& first = kGameLevelSelectFirstLayout;
    kit.Button({ kGameLevelSelectFirstName, kLevelSelectCanvasName, first.anchor, first.position, first.size }, "1");
    for (const char* className : { "TarvoGame.LoadLevelButton", "TarvoGame.LevelSelectButton" })
        scene.behaviours.push_back({ kGameLevelSelectFirstName, className, true });
    kit.Button({ kLevelSelectBackName, kLevelSelectCanvasName, kMenuBottom, Vector2f(0.0f, 48.0f), kMenuButtonSize }, "Back");
    scene.behaviours.push_back({ kLevelSelectBackName, kMenuLoadSceneClass, true });
    scene.fill = &FillLevelSelect;
    kit.Finish();
    return scene;
}
