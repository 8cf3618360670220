/*
 * Describes the progression scene: the selected character's page, the skill rows, the grade
 * ladder, the character buttons, Continue and the grade-up window. GameProgressionScene first has
 * the Add functions lay everything out on one canvas through the kit, then sets a fill that runs
 * once the scene's contents exist. The Fill functions find the objects again by name and set the
 * references their behaviours need. The two halves share no pointers to objects, just names, many
 * of them built from a row, grade or character number, so a renamed part must change in both.
 */
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Scripts/Game/FrontEnd/GradeLadder.h"
#include "Scripts/Game/FrontEnd/GradeUpPanel.h"
#include "Scripts/Game/FrontEnd/Progression/CharacterSelectButton.h"
#include "Scripts/Game/FrontEnd/Progression/SkillRows.h"
#include "Scripts/Game/FrontEnd/Progression/SkillScreen.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/UI/Graphics/Image.h"
#include "Scripts/UI/Graphics/Text.h"
#include "tools/DataBuilder/DemoSceneParts.h"
#include "tools/DataBuilder/FrontEndLayout.h"
#include "tools/DataBuilder/FrontEndRoster.h"
#include "tools/DataBuilder/FrontEndScenes.h"
#include "tools/DataBuilder/GameLevelContents.h"
#include "tools/DataBuilder/GameLevelScene.h"

const char kGameProgressionContinueName[] = "ProgressionContinue";

namespace
{
namespace TG = TarvoGame;

const char kProgressionCanvasName[] = "ProgressionCanvas";
constexpr int32_t kSkillRowCount = 5;
constexpr int32_t kSkillPipCount = 10;
// Label n - 1 stands on row n, whose upgrade button gets SkillKind n - 1, so this order must
// follow that enum.
const char* const kSkillLabels[kSkillRowCount] = { "Health", "Armour", "Fire rate", "Damage", "Sidekicks" };
const Vector2f kProgressionTopLeft(0.0f, 1.0f);
const Vector2f kProgressionLeft(0.0f, 0.5f);

// The screen's page of the selected character, left of the rows.
const struct
{
    // FillSkillScreen finds each text by this name. The step from -300 to -370 leaves room for the
    // XP bar, which spans -336 to -356. All labels run from 40 to 400, short of the rows' left
    // edge at 440.
    const char* name;
    float y;
    int32_t fontSize;
} kSkillScreenLabels[] = { { "SkillName", -220.0f, 32 }, { "SkillDescription", -260.0f, 18 }, { "SkillGradeName", -300.0f, 24 }, { "SkillXp", -370.0f, 18 },
    { "SkillKills", -410.0f, 20 }, { "SkillFreed", -440.0f, 20 }, { "SkillPoints", -480.0f, 28 } };

// SkillRowPart(2, "Row") is "Skill2Row" and SkillRowPart(2, "Cap", 0) is "Skill2Cap0". A negative
// k picks the short format, which ignores the extra argument. Rows count from 1, pips from 0.
core::string SkillRowPart(int32_t n, const char* part, int32_t k = -1) { return FormatString(k < 0 ? "Skill%d%s" : "Skill%d%s%d", n, part, k); }

Ref<TarvoEngine::GameObject> NamedObject(const ScriptedLevelContents& contents, const core::string& name) { return GameObjectOf(contents, name.c_str()); }

// Pip k goes to index k, which is also its place from the left in AddSkillRows.
Ref<Array<Ref<TarvoEngine::GameObject>>> SkillPips(const ScriptedLevelContents& contents, int32_t n, const char* part)
{
    Ref<Array<Ref<TarvoEngine::GameObject>>> pips = Array<Ref<TarvoEngine::GameObject>>::New(kSkillPipCount);
    for (int32_t k = 0; k < kSkillPipCount; ++k)
        pips->Set(k, NamedObject(contents, SkillRowPart(n, part, k)));
    return pips;
}

// Wires the page's texts and images, then the rows. A missing row or upgrade button ends it at
// once with false, leaving the fields set so far as they are.
bool FillSkillScreen(const ScriptedLevelContents& contents, const FrontEndSceneKit& kit)
{
    Ref<TG::SkillScreen> screen = BehaviourOf<TG::SkillScreen>(contents, GameTexts::kSkillScreenObjectName, "TarvoGame.SkillScreen");
    if (screen == nullptr)
        return false;
    screen->nameText = FrontEndTextOf(contents, "SkillName");
    screen->descriptionText = FrontEndTextOf(contents, "SkillDescription");
    screen->gradeNameText = FrontEndTextOf(contents, "SkillGradeName");
    screen->xpText = FrontEndTextOf(contents, "SkillXp");
    screen->killsText = FrontEndTextOf(contents, "SkillKills");
    screen->freedText = FrontEndTextOf(contents, "SkillFreed");
    screen->pointsText = FrontEndTextOf(contents, "SkillPoints");
    screen->portraitTarget = BehaviourOf<TarvoUI::Image>(contents, "SkillPortrait", "TarvoUI.Image");
    screen->badgeTarget = BehaviourOf<TarvoUI::Image>(contents, "SkillBadge", "TarvoUI.Image");
    screen->xpBar = BehaviourOf<TarvoUI::Image>(contents, "SkillXpBar", "TarvoUI.Image");
    screen->gradeBadges = GameGradeBadges(kit);
    screen->defaultSelection = GameObjectOf(contents, kGameProgressionContinueName);
    screen->upgradeButtons = Array<Ref<TarvoEngine::GameObject>>::New(kSkillRowCount);
    for (int32_t n = 1; n <= kSkillRowCount; ++n)
    {
        Ref<TG::SkillLevelDisplay> row = BehaviourOf<TG::SkillLevelDisplay>(contents, SkillRowPart(n, "Row").c_str(), "TarvoGame.SkillLevelDisplay");
        Ref<TG::SkillUpgradeButton> upgrade = BehaviourOf<TG::SkillUpgradeButton>(contents, SkillRowPart(n, "Upgrade").c_str(), "TarvoGame.SkillUpgradeButton");
        if (row == nullptr || upgrade == nullptr)
            return false;
        // The row's skill counts from 1 but the button's skillKind from 0. For the third row,
        // "Fire rate", n is 3: skill is 3, skillKind is 2 and the button goes to index 2 of the
        // screen's array.
        row->skill = n;
        row->levelPips = SkillPips(contents, n, "Level");
        row->capPips = SkillPips(contents, n, "Cap");
        // Row and screen refer to the same button object.
        row->upgradeButton = upgrade->get_gameObject();
        upgrade->skillKind = static_cast<TG::SkillKind>(n - 1);
        screen->upgradeButtons->Set(n - 1, row->upgradeButton);
    }
    return screen->nameText != nullptr && screen->portraitTarget != nullptr && screen->xpBar != nullptr && screen->defaultSelection != nullptr;
}

core::string LadderPart(const char* part, int32_t grade) { return FormatString("Ladder%s%d", part, grade); }

// The three arrays run in parallel: index grade holds the name, badge and marker of one grade.
// They are filled only with parts that were found, as a missing one returns false first.
bool FillGradeLadder(const ScriptedLevelContents& contents)
{
    Ref<TG::GradeLadder> ladder = BehaviourOf<TG::GradeLadder>(contents, GameTexts::kGradeLadderObjectName, "TarvoGame.GradeLadder");
    if (ladder == nullptr)
        return false;
    ladder->gradeNameTexts = Array<Ref<TarvoUI::Text>>::New(kGameRosterGradeCount);
    ladder->badgeTargets = Array<Ref<TarvoEngine::Component>>::New(kGameRosterGradeCount);
    ladder->currentMarkers = Array<Ref<TarvoEngine::Component>>::New(kGameRosterGradeCount);
    for (int32_t grade = 0; grade < kGameRosterGradeCount; ++grade)
    {
        Ref<TarvoUI::Text> name = FrontEndTextOf(contents, LadderPart("Name", grade).c_str());
        Ref<TarvoUI::Image> badge = BehaviourOf<TarvoUI::Image>(contents, LadderPart("Badge", grade).c_str(), "TarvoUI.Image");
        Ref<TarvoUI::Image> marker = BehaviourOf<TarvoUI::Image>(contents, LadderPart("Marker", grade).c_str(), "TarvoUI.Image");
        if (name == nullptr || badge == nullptr || marker == nullptr)
            return false;
        ladder->gradeNameTexts->Set(grade, name);
        ladder->badgeTargets->Set(grade, badge);
        ladder->currentMarkers->Set(grade, marker);
    }
    return true;
}

// Each button's index becomes its character ID, and its parts are found by adding a suffix to the
// button's name, as in "SelectCharacter1PointsBadge". AddCharacterSelection builds the same names.
bool FillCharacterSelection(const ScriptedLevelContents& contents)
{
    for (int32_t i = 0; i < kGameRosterCharacterCount; ++i)
    {
        const core::string name = FormatString("SelectCharacter%d", i);
        Ref<TG::CharacterSelectButton> button = BehaviourOf<TG::CharacterSelectButton>(contents, name.c_str(), "TarvoGame.CharacterSelectButton");
        if (button == nullptr)
            return false;
        button->characterId = static_cast<TG::CharacterId>(i);
        button->highlight = NamedObject(contents, name + "Highlight");
        button->newBadge = NamedObject(contents, name + "New");
        button->pointsBadge = NamedObject(contents, name + "PointsBadge");
        button->pointsText = FrontEndTextOf(contents, (name + "Points").c_str());
        if (button->highlight == nullptr || button->newBadge == nullptr || button->pointsBadge == nullptr || button->pointsText == nullptr)
            return false;
    }
    return true;
}

void AddSkillScreen(ScriptedLevel& scene, FrontEndSceneKit& kit)
{
    // The behaviour sits on a root object of its own, not on the canvas that holds the texts and
    // images it shows.
    scene.objects.push_back({ GameTexts::kSkillScreenObjectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ GameTexts::kSkillScreenObjectName, "TarvoGame.SkillScreen", true });
    kit.Image({ "SkillPortrait", kProgressionCanvasName, kProgressionTopLeft, Vector2f(40.0f, -32.0f), Vector2f(160.0f, 160.0f) }, kFrontPortrait0);
    kit.Image({ "SkillBadge", kProgressionCanvasName, kProgressionTopLeft, Vector2f(216.0f, -32.0f), Vector2f(64.0f, 64.0f) }, kFrontBadge0);
    kit.Image({ "SkillXpBar", kProgressionCanvasName, kProgressionTopLeft, Vector2f(40.0f, -336.0f), Vector2f(320.0f, 20.0f) }, kFrontButtonHighlighted);
    for (const auto& label : kSkillScreenLabels)
        kit.Label({ label.name, kProgressionCanvasName, kProgressionTopLeft, Vector2f(40.0f, label.y), Vector2f(360.0f, 32.0f) }, label.fontSize, "");
}

// Each row: its name, ten cap rings with ten level discs over them, and
// the upgrade button at its end.
void AddSkillRows(FrontEndSceneKit& kit)
{
    for (int32_t n = 1; n <= kSkillRowCount; ++n)
    {
        const char* row = kit.Name(SkillRowPart(n, "Row"));
        const FrontEndLayoutRect& first = kGameSkillRowLayout;
        // Row n hangs 76 lower than the one before: row 1 at -40, row 5 at -344, ending at -408.
        // At the reference height of 640 that is 232 above the bottom, just over the ladder's top
        // edge at 224.
        kit.Rect({ row, kProgressionCanvasName, first.anchor, first.position - Vector2f(0.0f, kGameSkillRowStep * float(n - 1)), first.size });
        kit.Label({ kit.Name(SkillRowPart(n, "Name")), row, kProgressionLeft, Vector2f(0.0f, 0.0f), Vector2f(150.0f, 40.0f) }, 22, kSkillLabels[n - 1]);
        // The part loop is the outer one, so all rings are added before the discs that share their
        // places. On a canvas later siblings draw over earlier ones, so swapping the loops' order
        // of parts would hide the discs. The last pip spans 484 to 512, before the upgrade button
        // at 540.
        for (const char* part : { "Cap", "Level" })
            for (int32_t k = 0; k < kSkillPipCount; ++k)
                kit.Image({ kit.Name(SkillRowPart(n, part, k)), row, kGameSkillPipLayout.anchor,
                              kGameSkillPipLayout.position + Vector2f(kGameSkillPipStep * float(k), 0.0f), kGameSkillPipLayout.size },
                    part[0] == 'C' ? kFrontCapPip : kFrontLevelPip);
        const char* upgrade = kit.Name(SkillRowPart(n, "Upgrade"));
        kit.Button({ upgrade, row, kGameSkillUpgradeLayout.anchor, kGameSkillUpgradeLayout.position, kGameSkillUpgradeLayout.size }, "+");
    }
}

// The grade ladder in a row under the skill rows: each grade's badge with
// its name below and the current grade's marker bar above.
void AddGradeLadder(ScriptedLevel& scene, FrontEndSceneKit& kit)
{
    // From 124 up, the ladder clears the character buttons, which end at 112.
    kit.Rect({ GameTexts::kGradeLadderObjectName, kProgressionCanvasName, Vector2f(0.0f, 0.0f), Vector2f(440.0f, 124.0f), Vector2f(660.0f, 100.0f) });
    scene.behaviours.push_back({ GameTexts::kGradeLadderObjectName, "TarvoGame.GradeLadder", true });
    for (int32_t grade = 0; grade < kGameRosterGradeCount; ++grade)
    {
        // A column is 132 wide, so the ladder's 660 hold five. Marker, badge and name are all
        // centred 64 into it: 16 + 96 / 2, 40 + 48 / 2 and 128 / 2.
        const float x = 132.0f * grade;
        kit.Image({ kit.Name(LadderPart("Marker", grade)), GameTexts::kGradeLadderObjectName, Vector2f(0.0f, 1.0f), Vector2f(x + 16.0f, 0.0f), Vector2f(96.0f, 8.0f) },
            kFrontButtonHighlighted, false);
        // Adding the grade to the first badge needs the badge sprites to be numbered in a row, in
        // grade order.
        kit.Image({ kit.Name(LadderPart("Badge", grade)), GameTexts::kGradeLadderObjectName, Vector2f(0.0f, 1.0f), Vector2f(x + 40.0f, -14.0f), Vector2f(48.0f, 48.0f) },
            FrontEndSprite(kFrontBadge0 + grade));
        kit.Label({ kit.Name(LadderPart("Name", grade)), GameTexts::kGradeLadderObjectName, Vector2f(0.0f, 0.0f), Vector2f(x, 0.0f), Vector2f(128.0f, 32.0f) }, 20, "");
    }
}

// The grade-up panel's holder keeps the panel's behaviour active while the
// window it shows and hides starts hidden.
const char kGradeUpWindowName[] = "GradeUpWindow";
const char kGradeUpContinueName[] = "GradeUpContinue";

// The window's parts are children of the window, so hiding it hides them all, the continue button
// too. Title, grade name and points all end at 528, which leaves the same margin of 32 on the
// right as on the left.
void AddGradeUpPanel(ScriptedLevel& scene, FrontEndSceneKit& kit)
{
    scene.objects.push_back({ GameTexts::kGradeUpPanelObjectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    scene.behaviours.push_back({ GameTexts::kGradeUpPanelObjectName, "TarvoGame.GradeUpPanel", true });
    const FrontEndLayoutRect& window = kGameGradeUpPanelLayout;
    kit.Image({ kGradeUpWindowName, kProgressionCanvasName, window.anchor, window.position, window.size }, kFrontButtonPressed, false);
    kit.Label({ "GradeUpTitle", kGradeUpWindowName, kProgressionTopLeft, Vector2f(32.0f, -24.0f), Vector2f(496.0f, 40.0f) }, 32, "Grade up!");
    kit.Image({ "GradeUpPortrait", kGradeUpWindowName, kProgressionTopLeft, Vector2f(32.0f, -80.0f), Vector2f(128.0f, 128.0f) }, kFrontPortrait0);
    kit.Image({ "GradeUpBadge", kGradeUpWindowName, kProgressionTopLeft, Vector2f(184.0f, -80.0f), Vector2f(64.0f, 64.0f) }, kFrontBadge0);
    kit.Label({ "GradeUpGradeName", kGradeUpWindowName, kProgressionTopLeft, Vector2f(264.0f, -92.0f), Vector2f(264.0f, 40.0f) }, 28, "");
    kit.Label({ "GradeUpPoints", kGradeUpWindowName, kProgressionTopLeft, Vector2f(184.0f, -168.0f), Vector2f(344.0f, 40.0f) }, 22, "");
    const FrontEndLayoutRect& proceed = kGameGradeUpContinueLayout;
    kit.Button({ kGradeUpContinueName, kGradeUpWindowName, proceed.anchor, proceed.position, proceed.size }, "Continue");
    scene.behaviours.push_back({ kGradeUpContinueName, "TarvoGame.GradeUpContinueButton", true });
}

// No animator: the window opens and closes at once.
bool FillGradeUpPanel(const ScriptedLevelContents& contents)
{
    Ref<TG::GradeUpPanel> panel = BehaviourOf<TG::GradeUpPanel>(contents, GameTexts::kGradeUpPanelObjectName, "TarvoGame.GradeUpPanel");
    if (panel == nullptr)
        return false;
    panel->panel = GameObjectOf(contents, kGradeUpWindowName);
    panel->portraitTarget = BehaviourOf<TarvoUI::Image>(contents, "GradeUpPortrait", "TarvoUI.Image");
    panel->badgeTarget = BehaviourOf<TarvoUI::Image>(contents, "GradeUpBadge", "TarvoUI.Image");
    panel->gradeNameText = FrontEndTextOf(contents, "GradeUpGradeName");
    panel->pointsMessageText = FrontEndTextOf(contents, "GradeUpPoints");
    panel->pointsPerGrade = kGameGradeUpPoints;
    // All five references must have been found; the holder alone is not enough for the scene to
    // build.
    return panel->panel != nullptr && panel->portraitTarget != nullptr && panel->badgeTarget != nullptr && panel->gradeNameText != nullptr &&
        panel->pointsMessageText != nullptr;
}

// Button i starts at 40 + 200 * i and is 180 wide, so 20 stay free between two. At the reference
// width of 1136 Continue starts at 856; a fourth button ends at 820, which makes four the most
// that fit beside it.
void AddCharacterSelection(ScriptedLevel& scene, FrontEndSceneKit& kit)
{
    for (int32_t i = 0; i < kGameRosterCharacterCount; ++i)
    {
        const core::string name = FormatString("SelectCharacter%d", i);
        const char* button = kit.Name(name);
        // A copy, because the shared layout is constant and the position moves with i.
        FrontEndLayoutRect rect = kGameCharacterSelectLayout;
        rect.position.x += kGameCharacterSelectStep * float(i);
        kit.Button({ button, kProgressionCanvasName, rect.anchor, rect.position, rect.size },
            GameRosterCharacterName(i));
        scene.behaviours.push_back({ button, "TarvoGame.CharacterSelectButton", true });
        // The highlight, the new mark and the points badge start hidden.
        kit.Image({ kit.Name(name + "Highlight"), button, Vector2f(0.5f, 1.0f), Vector2f(0.0f, 8.0f), Vector2f(150.0f, 8.0f) }, kFrontButtonHighlighted, false);
        kit.Image({ kit.Name(name + "New"), button, Vector2f(0.0f, 1.0f), Vector2f(-8.0f, 8.0f), Vector2f(24.0f, 24.0f) }, kFrontBadge4, false);
        const char* badge = kit.Name(name + "PointsBadge");
        kit.Image({ badge, button, Vector2f(1.0f, 1.0f), Vector2f(8.0f, 8.0f), Vector2f(32.0f, 32.0f) }, kFrontLevelPip, false);
        // The number is a child of the badge and so appears and disappears with it.
        kit.Label({ kit.Name(name + "Points"), badge, Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(32.0f, 32.0f) }, 18, "");
    }
}
}

ScriptedLevel GameProgressionScene()
{
    ScriptedLevel scene = GameFollowUpScene();
    AddClearingCamera(scene, "ProgressionCamera");
    AddGameRoster(scene);
    FrontEndSceneKit kit(scene, kProgressionCanvasName);
    AddSkillScreen(scene, kit);
    AddSkillRows(kit);
    // AddSkillRows gets the kit but not the scene, so the rows' behaviours are added here, under
    // names built by the same SkillRowPart calls.
    for (int32_t n = 1; n <= kSkillRowCount; ++n)
    {
        scene.behaviours.push_back({ kit.Name(SkillRowPart(n, "Row")), "TarvoGame.SkillLevelDisplay", true });
        scene.behaviours.push_back({ kit.Name(SkillRowPart(n, "Upgrade")), "TarvoGame.SkillUpgradeButton", true });
    }
    AddGradeLadder(scene, kit);
    AddCharacterSelection(scene, kit);
    const FrontEndLayoutRect& proceed = kGameProgressionContinueLayout;
    kit.Button({ kGameProgressionContinueName, kProgressionCanvasName, proceed.anchor, proceed.position, proceed.size }, "Continue");
    scene.behaviours.push_back({ kGameProgressionContinueName, "TarvoGame.LoadSceneButton", true });
    // Last on the canvas: drawn over the rest, and hit first.
    AddGradeUpPanel(scene, kit);
    std::function<bool(const ScriptedLevelContents&)> previous = scene.fill;
    // kit is captured by value since the local one ends with this function, while the fill runs
    // later. Two of the fills still need it.
    scene.fill = [kit, previous](const ScriptedLevelContents& contents) {
        ScriptFrameScope frame;
        // The earlier fill runs first and the chain stops at the first false, so one missing
        // object fails the whole scene. The last link makes Continue load the menu scene.
        return (!previous || previous(contents)) && FillGameRoster(contents, kit) && FillSkillScreen(contents, kit) && FillGradeLadder(contents) && FillCharacterSelection(contents) &&
            FillGradeUpPanel(contents) && FillSceneLoad(contents, kGameProgressionContinueName, GameTexts::kMenuSceneName);
    };
    // Comes after the last kit call, when the whole canvas has been described.
    kit.Finish();
    return scene;
}
