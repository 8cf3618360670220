#pragma once
// Where the front end's and the level's pause menu's tapped controls sit, for the scenes that place them
// and the checks that tap them. Each rectangle is anchored and pivoted at
// its anchor on its parent, in the units of the canvases' reference size
// (the HUD's, 1136 x 640), which the canvas scaler scales with the screen
// (ScaleWithScreenSize, width and height matched half and half).
#include "Runtime/Core/Math/Vector2.h"

struct FrontEndLayoutRect
{
    Vector2f anchor;
    Vector2f position;
    Vector2f size;
};

// The menu's column of buttons, the play button first, one step apart.
constexpr FrontEndLayoutRect kGameMenuPlayLayout = { Vector2f(0.5f, 0.5f), Vector2f(0.0f, 150.0f), Vector2f(320.0f, 64.0f) };
constexpr float kGameMenuButtonStep = 84.0f;
// Level select's button of level 1.
constexpr FrontEndLayoutRect kGameLevelSelectFirstLayout = { Vector2f(0.5f, 0.5f), Vector2f(0.0f, 40.0f), Vector2f(120.0f, 120.0f) };
// The progression screen's first skill row, the next ones a step lower,
// and continue.
constexpr FrontEndLayoutRect kGameSkillRowLayout = { Vector2f(0.0f, 1.0f), Vector2f(440.0f, -40.0f), Vector2f(660.0f, 64.0f) };
constexpr float kGameSkillRowStep = 76.0f;
// A row's ten level pips (each lit up to the skill's level), one step
// apart, and its upgrade button.
constexpr FrontEndLayoutRect kGameSkillPipLayout = { Vector2f(0.0f, 0.5f), Vector2f(160.0f, 0.0f), Vector2f(28.0f, 28.0f) };
constexpr float kGameSkillPipStep = 36.0f;
constexpr FrontEndLayoutRect kGameSkillUpgradeLayout = { Vector2f(0.0f, 0.5f), Vector2f(540.0f, 0.0f), Vector2f(96.0f, 56.0f) };
constexpr FrontEndLayoutRect kGameProgressionContinueLayout = { Vector2f(1.0f, 0.0f), Vector2f(-40.0f, 40.0f), Vector2f(240.0f, 72.0f) };
// The progression screen's character buttons along its bottom, the first
// at its left, one step apart.
constexpr FrontEndLayoutRect kGameCharacterSelectLayout = { Vector2f(0.0f, 0.0f), Vector2f(40.0f, 40.0f), Vector2f(180.0f, 72.0f) };
constexpr float kGameCharacterSelectStep = 200.0f;
// The menu's panel buttons at its upper right, below its list of demos,
// one step apart: options, rate the game, the website.
constexpr FrontEndLayoutRect kGameMenuPanelButtonLayout = { Vector2f(1.0f, 1.0f), Vector2f(-24.0f, -360.0f), Vector2f(280.0f, 60.0f) };
constexpr float kGameMenuPanelButtonStep = 72.0f;
// The level's pause button on the HUD canvas, the pause panel in the
// canvas's middle and its resume button.
constexpr FrontEndLayoutRect kGamePauseButtonLayout = { Vector2f(0.0f, 1.0f), Vector2f(16.0f, -80.0f), Vector2f(72.0f, 72.0f) };
constexpr FrontEndLayoutRect kGamePausePanelLayout = { Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(360.0f, 320.0f) };
constexpr FrontEndLayoutRect kGamePauseResumeLayout = { Vector2f(0.5f, 1.0f), Vector2f(0.0f, -24.0f), Vector2f(240.0f, 72.0f) };
// The progression screen's grade-up panel in the canvas's middle, over the
// skill rows, and its continue button.
constexpr FrontEndLayoutRect kGameGradeUpPanelLayout = { Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(560.0f, 360.0f) };
constexpr FrontEndLayoutRect kGameGradeUpContinueLayout = { Vector2f(0.5f, 0.0f), Vector2f(0.0f, 32.0f), Vector2f(240.0f, 72.0f) };
// The level entry menu's panel: on the menu at its left, between the
// summary card and the difficulty row, beside the column of buttons; in
// the scene kit demo across the top. Inside it, from its bottom edge, the
// row of continue, menu and close buttons at thirds of its width (the
// close button right) and above it the row of the finished level's
// buttons.
constexpr FrontEndLayoutRect kGameMenuEntryPanelLayout = { Vector2f(0.0f, 0.5f), Vector2f(24.0f, -60.0f), Vector2f(360.0f, 150.0f) };
constexpr FrontEndLayoutRect kGameKitEntryPanelLayout = { Vector2f(0.5f, 1.0f), Vector2f(0.0f, -8.0f), Vector2f(640.0f, 150.0f) };
constexpr float kGameEntryButtonRowY = 12.0f;
constexpr float kGameEntryGroupRowY = 66.0f;
constexpr float kGameEntryButtonHeight = 48.0f;
constexpr float GameEntryButtonWidth(float panelWidth) { return panelWidth / 3.0f - 20.0f; }
// The level's end panel, a little left of the canvas's middle, and the
// capture's preview at its right (the screenshot panel's point is the
// preview's middle).
constexpr FrontEndLayoutRect kGameLevelEndPanelLayout = { Vector2f(0.5f, 0.5f), Vector2f(-120.0f, 0.0f), Vector2f(560.0f, 380.0f) };
constexpr FrontEndLayoutRect kGameScreenshotPreviewLayout = { Vector2f(0.5f, 0.5f), Vector2f(290.0f, 40.0f), Vector2f(256.0f, 144.0f) };
// The menu's options panel in the canvas's middle: its music slider from
// the panel's upper left, the effects slider a step lower, and its close
// button at its bottom; the rate prompt's panel in the canvas's middle and
// its "Not now" button at its bottom.
constexpr FrontEndLayoutRect kGameOptionsPanelLayout = { Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(560.0f, 340.0f) };
constexpr FrontEndLayoutRect kGameOptionsSliderLayout = { Vector2f(0.0f, 1.0f), Vector2f(180.0f, -102.0f), Vector2f(340.0f, 32.0f) };
constexpr float kGameOptionsSliderStep = 72.0f;
constexpr FrontEndLayoutRect kGameOptionsCloseLayout = { Vector2f(0.5f, 0.0f), Vector2f(0.0f, 24.0f), Vector2f(220.0f, 60.0f) };
constexpr FrontEndLayoutRect kGameRatePanelLayout = { Vector2f(0.5f, 0.5f), Vector2f(0.0f, 0.0f), Vector2f(640.0f, 400.0f) };
constexpr FrontEndLayoutRect kGameRateCloseLayout = { Vector2f(0.5f, 0.0f), Vector2f(0.0f, 20.0f), Vector2f(220.0f, 56.0f) };
