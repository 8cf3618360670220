#pragma once
// The front end's scenes, as scripted levels built with the front-end kit:
//   GameTitleScene(audio)   "Title": the title in an outlined text mesh, its
//                           three pages shown one tap at a time, a blinking
//                           tap prompt, a random pair of portraits, the
//                           frame rate fixed at 60, the stored volumes
//                           applied and the title loop on a music player;
//                           after the last page it loads build index 1
//   GameMenuScene(audio)    "Menu": the play, progression, statistics and
//                           quit buttons, the four difficulty buttons, the
//                           points marker beside the progression button,
//                           the selected character's card, the demo list,
//                           the start-up components (preferences, cursor,
//                           difficulty default) and a music player of the
//                           title loop, which the title's plays on into
// Both take the build's mixer and title loop (GameBuildAudio.h).
//   GameLevelSelectScene()  "LevelSelect": a button per level, locked until
//                           the level before it is done, and back
//   GameProgressionScene()  "Progression", the level's follow-up scene (its
//                           object and event system as GameFollowUpScene()
//                           has them): the skill screen with five skill rows,
//                           the grade ladder, a selection button per
//                           character, continue, and over them the grade-up
//                           panel, shown while the selected character's XP
//                           has passed grades not yet taken
//   GameStatisticsScene()   "Statistics": the lifetime statistics, the
//                           character status panel on a canvas of its own,
//                           and a back button to the menu that a legacy
//                           texture button sends its load message too
// The menu and the progression scene hold the game's character roster:
// three characters, grades at 0, 100, 250, 500 and 1000 XP. Tools and
// tests only.
#include "tools/DataBuilder/ScriptedData.h"

struct GameBuildAudio;

// Object names the checks read.
extern const char kGameTitleMusicName[];
extern const char kGameMenuPlayName[];
extern const char kGameMenuProgressionName[];
extern const char kGameMenuStatisticsName[];
extern const char kGameMenuQuitName[];
extern const char kGameMenuMusicName[];
extern const char kGameLevelSelectFirstName[];
// The menu's demo list: a scene button per demo scene of the build, in
// two columns.
constexpr int32_t kGameMenuDemoCount = 10;
constexpr int32_t kGameMenuDemoRows = 5;
extern const char* const kGameMenuDemoNames[kGameMenuDemoCount];
extern const char kGameProgressionContinueName[];
extern const char kGameStatisticsBackName[];
constexpr int32_t kGameRosterCharacterCount = 3;
// The skill points each grade gained earns on the progression screen.
constexpr int32_t kGameGradeUpPoints = 2;

ScriptedLevel GameTitleScene(const GameBuildAudio& audio);
ScriptedLevel GameMenuScene(const GameBuildAudio& audio);
ScriptedLevel GameLevelSelectScene();
ScriptedLevel GameProgressionScene();
ScriptedLevel GameStatisticsScene();
