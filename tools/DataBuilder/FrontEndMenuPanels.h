#pragma once
// The menu's two panels, both opened from buttons of the menu's right-hand
// column, and the volume pieces the front end's scenes share:
//   AddFrontEndVolumes      a VolumeLoader on the object, which applies the
//                           stored volumes to the build's mixer when the
//                           scene starts
//   AddMenuOptionsPanel     "Options": a hidden panel with the music and
//                           effects sliders (-80 to 0 dB) that VolumeSliders
//                           fills and VolumeSettings applies and stores,
//                           and a close button
//   AddMenuRatePrompt       "Rate the game" (RatePromptToggle): the rate
//                           prompt with a ten-star rating bar, the store and
//                           the feedback part with their buttons and a
//                           close button; the prompt opens by itself once
//                           after ten lifetime kills
//   AddMenuWebLink          "Website": opens the game's link
// Tools and tests only.
#include "tools/DataBuilder/FrontEndSceneKit.h"

// Object names the checks read.
extern const char kGameMenuOptionsName[];
extern const char kGameOptionsPanelName[];
extern const char kGameMusicSliderName[];
extern const char kGameEffectsSliderName[];
extern const char kGameMenuRateName[];
extern const char kGameRatePanelName[];
extern const char kGameMenuWebsiteName[];
constexpr int32_t kGameRateStarCount = 10;
constexpr int32_t kGameRateKillThreshold = 10;

class AudioMixer;
struct GameMixerGroups;

// A null mixer fails the scene's build.
void AddFrontEndVolumes(ScriptedLevel& scene, const char* loaderObject, AudioMixer* mixer);
// The groups' mixer; null for null groups.
AudioMixer* FrontEndMixerOf(const GameMixerGroups& groups);
// columnTop: where the panel's button hangs below the canvas's upper right
// corner. Call after the scene's own fill is set and before the kit
// finishes.
void AddMenuOptionsPanel(ScriptedLevel& scene, FrontEndSceneKit& kit, const char* canvas, float columnTop, AudioMixer* mixer);
void AddMenuWebLink(ScriptedLevel& scene, FrontEndSceneKit& kit, const char* canvas, float columnTop);
// promptObject: the always-active object that carries the prompt.
void AddMenuRatePrompt(ScriptedLevel& scene, FrontEndSceneKit& kit, const char* canvas, float columnTop, const char* promptObject);
