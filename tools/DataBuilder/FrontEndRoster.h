#pragma once
// The game's character roster as the front end's scenes hold it, under the
// roster object name: three characters with their portraits from the kit's
// sheet, unlocked by level 1 (the first) and level 100 (the others), and the
// grade table. Tools and tests only.
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "tools/DataBuilder/FrontEndSceneKit.h"

// The grade table's length.
constexpr int32_t kGameRosterGradeCount = 5;
// The XP each grade starts above, in grade order.
extern const int32_t kGameGradeThresholds[kGameRosterGradeCount];
// The display name of character i (below kGameRosterCharacterCount), and
// the skill points it starts with.
const char* GameRosterCharacterName(int32_t i);
int32_t GameRosterStartPoints(int32_t i);
// Adds the roster's object and behaviour; FillGameRoster sets its fields.
void AddGameRoster(ScriptedLevel& level);
bool FillGameRoster(const ScriptedLevelContents& contents, const FrontEndSceneKit& kit);
// The grades' badges in grade order, as the skill screen shows them too.
Ref<Array<Ref<TarvoEngine::Sprite>>> GameGradeBadges(const FrontEndSceneKit& kit);
// A LoadSceneButton on the object loading the scene of the name.
bool FillSceneLoad(const ScriptedLevelContents& contents, const char* object, const char* sceneName);
