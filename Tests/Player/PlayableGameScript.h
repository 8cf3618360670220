#pragma once
// The whole game's input script for the player's test build, from the
// title: taps through the title's pages, play and level 1, the level's
// route (GameLevelRoute.h) on the touch sticks with a pause and resume on
// the way, the grade-up panel's continue, a skill point spent on the
// progression screen and continue back to the menu; with the statistics visit, a tap on the menu's
// statistics button after. Every tap is placed from the builder's layout
// header (FrontEndLayout.h, GameLevelTouchRig.h) through the canvas
// scaler's rule. Also the frames worth looking at, by name. Header only,
// for the milestone test and the screenshots' script writer.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>
#include "Tests/Player/GameLevelRoute.h"
#include "tools/DataBuilder/FrontEndLayout.h"
#include "tools/DataBuilder/GameLevelScene.h"
#include "tools/DataBuilder/GameLevelTouchRig.h"

namespace PlayableGameScript
{
// The headless screen, which the canvases' reference size matches.
constexpr float kScreenWidth = 1136.0f, kScreenHeight = 640.0f;
constexpr char kSeed[] = "230";

struct ScreenRect
{
    float x, y, width, height;
};
struct Spot
{
    float x, y;
};

// The canvas scaler's rule for ScaleWithScreenSize matching width and
// height half and half: the geometric mean of the two ratios.
inline float CanvasScale()
{
    return std::exp2(0.5f * std::log2(kScreenWidth / float(kGameHudReferenceWidth)) + 0.5f * std::log2(kScreenHeight / float(kGameHudReferenceHeight)));
}

// A rectangle anchored and pivoted at its anchor on its parent, in screen
// pixels from the bottom left.
inline ScreenRect Place(const ScreenRect& parent, const FrontEndLayoutRect& rect)
{
    const float scale = CanvasScale();
    return { parent.x + rect.anchor.x * parent.width + (rect.position.x - rect.anchor.x * rect.size.x) * scale,
        parent.y + rect.anchor.y * parent.height + (rect.position.y - rect.anchor.y * rect.size.y) * scale, rect.size.x * scale, rect.size.y * scale };
}
inline Spot Centre(const ScreenRect& rect) { return { rect.x + rect.width / 2.0f, rect.y + rect.height / 2.0f }; }
constexpr ScreenRect kScreen = { 0.0f, 0.0f, kScreenWidth, kScreenHeight };

// The frames of the script, at the 60 frames a second the title sets for
// the run. The title's pages take a tap each after its first half second;
// the menu and level select wait half a second after a tap before loading.
constexpr int kTitleTaps[] = { 40, 60, 80, 100 };
constexpr int kPlayTap = 170;
// A title frame with its first page up.
constexpr int kTitleFrame = 30;
constexpr int kLevelOneTap = 240;
// The level's first frame; the route counts from the one after. The check
// names it when the loads before take longer.
constexpr int kLevelStart = 242;
// The route's frames are the level's at 30 frames a second: two frames
// here each. The pause falls while the player stands waiting for the
// armed enemy; the route after it is a pause later.
constexpr int kRoutePauseFrame = 120;
constexpr int kPauseFrames = 60;
inline int RouteFrame(int frame)
{
    const int at = kLevelStart + 2 * frame - 1;
    return frame > kRoutePauseFrame ? at + kPauseFrames : at;
}
constexpr int kPauseTap = kLevelStart + 2 * kRoutePauseFrame - 1;
constexpr int kResumeTap = kPauseTap + kPauseFrames;
// The two paused frames compared, half a second apart.
constexpr int kPausedFrames[] = { kPauseTap + 10, kPauseTap + 40 };
// The progression screen: the grade-up panel's continue (the panel hides
// 0.75 s later), a skill point spent on the first row, then continue back
// to the menu.
constexpr int kGradeUpContinueTap = 1300;
constexpr int kGradeUpFrame = kGradeUpContinueTap - 2;
constexpr int kUpgradeTap = 1360;
constexpr int kContinueTap = 1400;
constexpr int kLastFrame = 1460;
constexpr int kProgressionBefore = kUpgradeTap - 2;
// A level frame after the armed enemies' hits on the player and before
// the goal.
constexpr int kHurtFrame = 800;
// The results panel, after the goal and before the progression screen.
constexpr int kResultsFrame = 960;
constexpr int kProgressionAfter = kContinueTap - 2;

// The sticks rest at their offsets (percent of the view height) from the
// bottom corners; a knob's travel is kGameStickKnobTravel of it. The stick
// reads its knob's travel through its dead zones (a tenth of the travel
// inside, the outer tenth full).
constexpr float kPercent = kScreenHeight / 100.0f;
constexpr Spot kMoveStick = { kGameMoveStickOffset.x * kPercent, kGameMoveStickOffset.y * kPercent };
constexpr Spot kAimStick = { kScreenWidth + kGameAimStickOffset.x * kPercent, kGameAimStickOffset.y * kPercent };
inline float TravelFor(float value) { return (0.1f + 0.8f * std::min(1.0f, std::fabs(value))) * kGameStickKnobTravel * kPercent; }

inline std::string TouchList(const std::vector<std::pair<int, Spot>>& fingers)
{
    std::string text;
    for (const auto& [finger, spot] : fingers)
    {
        char part[64];
        std::snprintf(part, sizeof(part), " %d %g %g", finger, spot.x, spot.y);
        text += part;
    }
    return text;
}

// The route of GameLevelRoute.h, its controller's sticks as fingers on the
// touch sticks: a finger lands on its stick's middle, then moves to the
// stick's value the next frame, and lifts when the value is 0.
inline std::string RouteTouches(Spot pause, Spot resume)
{
    struct Line
    {
        int frame;
        float leftX, leftY, rightX, rightY;
    };
    const Line lines[] = {
        { 1, 0, 0, 0.3f, 0 },
        { GameLevelRoute::kPushLeftFrame, -1, 0, 0.3f, 0 },
        { GameLevelRoute::kStickRightFrame, 1, 0, 0.3f, 0 },
        { GameLevelRoute::kStopFrame, 0, 0, 0.3f, 0 },
        { GameLevelRoute::kFireRightFrame, 0, 0, 1, 0 },
        { GameLevelRoute::kAimDownFrame, 0, 0, 0, -1 },
        { GameLevelRoute::kWalkDownFrame, 0, -1, 0, -1 },
        { GameLevelRoute::kHoldFireFrame, 0, -1, 0, 0 },
    };
    const auto knob = [](Spot stick, float x, float y) {
        const float length = std::hypot(x, y);
        const float travel = TravelFor(length);
        return Spot{ stick.x + x / length * travel, stick.y + y / length * travel };
    };
    std::string text;
    const auto emit = [&text](int frame, const std::vector<std::pair<int, Spot>>& fingers) {
        text += std::to_string(frame) + " touches" + TouchList(fingers) + "\n";
    };
    bool leftHeld = false, rightHeld = false;
    Spot aim = kAimStick;
    for (size_t i = 0; i < sizeof(lines) / sizeof(lines[0]); ++i)
    {
        const Line& line = lines[i];
        const bool left = line.leftX != 0 || line.leftY != 0;
        const bool right = line.rightX != 0 || line.rightY != 0;
        int frame = RouteFrame(line.frame);
        // Landing: on the stick's middle first.
        if ((left && !leftHeld) || (right && !rightHeld))
        {
            std::vector<std::pair<int, Spot>> landing;
            if (left)
                landing.push_back({ 0, leftHeld ? knob(kMoveStick, line.leftX, line.leftY) : kMoveStick });
            if (right)
                landing.push_back({ 1, rightHeld ? knob(kAimStick, line.rightX, line.rightY) : kAimStick });
            emit(frame++, landing);
        }
        std::vector<std::pair<int, Spot>> fingers;
        if (left)
            fingers.push_back({ 0, knob(kMoveStick, line.leftX, line.leftY) });
        if (right)
            fingers.push_back({ 1, aim = knob(kAimStick, line.rightX, line.rightY) });
        emit(frame, fingers);
        leftHeld = left;
        rightHeld = right;
        // The pause, with the aiming finger held, falls between these lines.
        if (line.frame == GameLevelRoute::kStopFrame)
        {
            emit(kPauseTap, { { 0, pause }, { 1, aim } });
            emit(kPauseTap + 1, { { 1, aim } });
            emit(kResumeTap, { { 0, resume }, { 1, aim } });
            emit(kResumeTap + 1, { { 1, aim } });
        }
    }
    emit(RouteFrame(GameLevelRoute::kHoldFireFrame + 60), {});
    return text;
}

inline std::string Tap(int frame, Spot spot)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%d touches 0 %g %g\n%d touches\n", frame, spot.x, spot.y, frame + 1);
    return text;
}

// The taps through the title's pages: a page turns on a held key with the
// primary button going down.
inline std::string TitlePageTaps()
{
    std::string text;
    for (int frame : kTitleTaps)
        text += std::to_string(frame) + " keys space\n" + std::to_string(frame + 1) + " keys\n" + Tap(frame, Centre(kScreen));
    return text;
}

inline std::string InputScript()
{
    std::string touches;
    touches += Tap(kPlayTap, Centre(Place(kScreen, kGameMenuPlayLayout)));
    touches += Tap(kLevelOneTap, Centre(Place(kScreen, kGameLevelSelectFirstLayout)));
    const ScreenRect panel = Place(kScreen, kGamePausePanelLayout);
    touches += RouteTouches(Centre(Place(kScreen, kGamePauseButtonLayout)), Centre(Place(panel, kGamePauseResumeLayout)));
    touches += Tap(kGradeUpContinueTap, Centre(Place(Place(kScreen, kGameGradeUpPanelLayout), kGameGradeUpContinueLayout)));
    touches += Tap(kUpgradeTap, Centre(Place(Place(kScreen, kGameSkillRowLayout), kGameSkillUpgradeLayout)));
    touches += Tap(kContinueTap, Centre(Place(kScreen, kGameProgressionContinueLayout)));
    return TitlePageTaps() + touches;
}

// The captured frames: the title, the menu, the level running, paused
// twice, hurt, the grade-up panel, the progression screen before and
// after the upgrade, and the menu again.
inline std::vector<int32_t> MilestoneFrames()
{
    return { kTitleFrame, kPlayTap - 10, kLevelStart + 60, kPausedFrames[0], kPausedFrames[1], kHurtFrame, kGradeUpFrame, kProgressionBefore, kProgressionAfter,
        kLastFrame - 5 };
}

// For the screenshots: after the run, the menu's statistics button (the
// column's third), and the frames by the names of their files.
constexpr int kStatisticsTap = kLastFrame + 20;
constexpr int kScreenshotsLastFrame = kStatisticsTap + 60;
inline std::string InputScriptWithStatistics()
{
    FrontEndLayoutRect statistics = kGameMenuPlayLayout;
    statistics.position.y -= 2.0f * kGameMenuButtonStep;
    return InputScript() + Tap(kStatisticsTap, Centre(Place(kScreen, statistics)));
}
struct NamedFrame
{
    const char* file;
    int frame;
};
constexpr NamedFrame kScreenshots[] = { { "title.png", kTitleFrame }, { "menu.png", kPlayTap - 10 }, { "level-select.png", kLevelOneTap - 10 },
    { "level.png", kLevelStart + 60 }, { "level-paused.png", kPausedFrames[0] }, { "level-results.png", kResultsFrame }, { "progression.png", kProgressionAfter },
    { "statistics.png", kScreenshotsLastFrame - 5 } };
}
