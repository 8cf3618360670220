/*
 * Puts the character roster into a scripted level in two steps. AddGameRoster first queues the
 * object and its behaviour, and once the behaviours exist FillGameRoster finds that one by the
 * same name and class and copies the constant tables below into it. Portraits and badges come from
 * the scene kit, so the kit's sprites must have been made before the fill runs. FillSceneLoad
 * fills a scene button by the same lookup.
 */
#include "tools/DataBuilder/FrontEndRoster.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Game/FrontEnd/CharacterRoster.h"
#include "Scripts/Game/FrontEnd/SceneButtons.h"
#include "Scripts/Game/GameTexts.h"
#include "tools/DataBuilder/FrontEndScenes.h"
#include "tools/DataBuilder/GameLevelContents.h"

// Index-parallel to kGameGradeNames: index 2 pairs 250 with "Veteran". Reordering one table means
// reordering the other.
const int32_t kGameGradeThresholds[kGameRosterGradeCount] = { 0, 100, 250, 500, 1000 };

namespace
{
const char kGameRosterClass[] = "TarvoGame.CharacterRoster";
constexpr int32_t kGameGradeCount = kGameRosterGradeCount;
const char* const kGameGradeNames[kGameGradeCount] = { "Rookie", "Soldier", "Veteran", "Elite", "Legend" };
// The row number is also the portrait number, since FillGameRoster takes kFrontPortrait0 + i for
// row i.
const struct
{
    const char* name;
    const char* description;
    int32_t unlockLevel;
    int32_t startPoints;
} kGameRosterCharacters[kGameRosterCharacterCount] = {
    { "Ada", "Steady with every weapon.", 1, 2 },
    { "Brann", "Hits hard, moves slowly.", 1, 1 },
    { "Cyra", "Fast, with a light touch.", 100, 3 },
};
}

const char* GameRosterCharacterName(int32_t i) { return kGameRosterCharacters[i].name; }
int32_t GameRosterStartPoints(int32_t i) { return kGameRosterCharacters[i].startPoints; }

void AddGameRoster(ScriptedLevel& level)
{
    level.objects.push_back({ GameTexts::kRosterObjectName, nullptr, true, Vector3f(0.0f, 0.0f, 0.0f) });
    level.behaviours.push_back({ GameTexts::kRosterObjectName, kGameRosterClass, true });
}

Ref<Array<Ref<TarvoEngine::Sprite>>> GameGradeBadges(const FrontEndSceneKit& kit)
{
    Ref<Array<Ref<TarvoEngine::Sprite>>> badges = Array<Ref<TarvoEngine::Sprite>>::New(kGameGradeCount);
    // Relies on the badge sprites being consecutive in FrontEndSprite: grade 3 takes kFrontBadge0
    // + 3.
    for (int32_t grade = 0; grade < kGameGradeCount; ++grade)
        badges->Set(grade, kit.SpriteOf(FrontEndSprite(kFrontBadge0 + grade)));
    return badges;
}

bool FillGameRoster(const ScriptedLevelContents& contents, const FrontEndSceneKit& kit)
{
    Ref<TarvoGame::CharacterRoster> roster = BehaviourOf<TarvoGame::CharacterRoster>(contents, GameTexts::kRosterObjectName, kGameRosterClass);
    if (roster == nullptr)
        return false;
    roster->characters = Array<TarvoGame::CharacterRecord>::New(kGameRosterCharacterCount);
    for (int32_t i = 0; i < kGameRosterCharacterCount; ++i)
    {
        // A reference into the array, so the assignments below change the stored record itself.
        TarvoGame::CharacterRecord& record = (*roster->characters)[i];
        record.name = String::NewFromUTF8(kGameRosterCharacters[i].name);
        record.description = String::NewFromUTF8(kGameRosterCharacters[i].description);
        record.portrait = kit.SpriteOf(FrontEndSprite(kFrontPortrait0 + i));
        record.unlockLevel = kGameRosterCharacters[i].unlockLevel;
        // The same for each character, so it has no column in the table.
        record.startSkill1 = 1;
        record.startPoints = kGameRosterCharacters[i].startPoints;
    }
    roster->gradeNames = Array<Ref<String>>::New(kGameGradeCount);
    roster->gradeThresholds = Array<int32_t>::New(kGameGradeCount);
    for (int32_t grade = 0; grade < kGameGradeCount; ++grade)
    {
        roster->gradeNames->Set(grade, String::NewFromUTF8(kGameGradeNames[grade]));
        (*roster->gradeThresholds)[grade] = kGameGradeThresholds[grade];
    }
    roster->gradeBadges = GameGradeBadges(kit);
    return true;
}

bool FillSceneLoad(const ScriptedLevelContents& contents, const char* object, const char* sceneName)
{
    // The object must already carry this behaviour; nothing is added here, and a missing one makes
    // the call fail.
    Ref<TarvoGame::LoadSceneButton> button = BehaviourOf<TarvoGame::LoadSceneButton>(contents, object, "TarvoGame.LoadSceneButton");
    if (button == nullptr)
        return false;
    button->sceneName = String::NewFromUTF8(sceneName);
    return true;
}
