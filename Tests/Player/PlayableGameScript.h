#pragma once
// The whole game's input script for the player's test build, from the
// title: taps through the title's pages, play and level 1, the level's
// route (GameLevelRoute.h) on the touch sticks with a pause and resume on
// the way, the grade-up panel's continue, a skill point spent on the
// progression screen, continue back to the menu, the rate prompt's "Not
// now" and the music volume set in the options panel; with the statistics
// visit, a tap on the menu's statistics button after. Every tap is placed from the builder's layout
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
// the run (the checks read the rate from the log). The title's pages take
// a tap each after its first half second; the menu and level select wait
// half a second after a tap before loading.
constexpr int kFramesPerSecond = 60;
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
constexpr int kPauseFrames = 80;
inline int RouteFrame(int frame)
{
    const int at = kLevelStart + 2 * frame - 1;
    return frame > kRoutePauseFrame ? at + kPauseFrames : at;
}
constexpr int kPauseTap = kLevelStart + 2 * kRoutePauseFrame - 1;
constexpr int kResumeTap = kPauseTap + kPauseFrames;
// The two paused frames compared, a second apart.
constexpr int kPausedFrames[] = { kPauseTap + 10, kPauseTap + 10 + kFramesPerSecond };
// The progression screen: the grade-up panel's continue (the panel hides
// 0.75 s later), a skill point spent on the first row, then continue back
// to the menu. There the rate prompt's "Not now" (the prompt opens by
// itself after ten lifetime kills; without it the tap falls on the bare
// menu), then the options panel: its music slider tapped a quarter along
// and its close.
constexpr int kGradeUpContinueTap = 1300;
constexpr int kGradeUpFrame = kGradeUpContinueTap - 2;
constexpr int kUpgradeTap = 1360;
constexpr int kContinueTap = 1400;
constexpr int kRateCloseTap = kContinueTap + 10;
constexpr int kOptionsTap = kContinueTap + 20;
constexpr int kMusicSliderTap = kContinueTap + 30;
constexpr float kMusicSliderTapAlong = 0.25f;
constexpr int kOptionsCloseTap = kContinueTap + 40;
constexpr int kLastFrame = 1460;
constexpr int kProgressionBefore = kUpgradeTap - 2;
// A level frame after the armed enemies' hits on the player and before
// the goal.
constexpr int kHurtFrame = kResumeTap + 259;
// Runs of level frames: the player walking right to its post (its two
// walk frames in turn), its first shot there (its muzzle flash and the
// frames after it), and the walled-in enemy's death (the frame before, and
// its explosion).
struct FrameRun
{
    int first, last;
};
constexpr FrameRun kWalkFrames = { 330, 341 };
constexpr FrameRun kShotFrames = { kResumeTap + 59, kResumeTap + 71 };
constexpr FrameRun kDeathFrames = { kResumeTap + 130, kResumeTap + 136 };
// The level just before its end panel opens, and the panel with the
// preview of its capture, after the goal and before the progression
// screen.
constexpr int kBeforeResultsFrame = kResumeTap + 404;
constexpr int kResultsFrame = kResumeTap + 479;
constexpr int kProgressionAfter = kContinueTap - 2;

// The sticks rest at their offsets (percent of the view height) from the
// bottom corners; a knob's travel is kGameStickKnobTravel of it. The stick
// reads its knob's travel through its dead zones (a tenth of the travel
// inside, the outer tenth full): a full value is held at the knob's whole
// travel, which like the sticks' middles falls on whole pixels, as a
// window's mouse gives them.
constexpr float kPercent = kScreenHeight / 100.0f;
constexpr Spot kMoveStick = { kGameMoveStickOffset.x * kPercent, kGameMoveStickOffset.y * kPercent };
constexpr Spot kAimStick = { kScreenWidth + kGameAimStickOffset.x * kPercent, kGameAimStickOffset.y * kPercent };
inline float TravelFor(float value)
{
    const float magnitude = std::fabs(value);
    return (magnitude >= 1.0f ? 1.0f : 0.1f + 0.8f * magnitude) * kGameStickKnobTravel * kPercent;
}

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

inline std::string Tap(int frame, Spot spot)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%d touches 0 %g %g\n%d touches\n", frame, spot.x, spot.y, frame + 1);
    return text;
}

// The route of GameLevelRoute.h on the touch sticks with one finger, as a
// window's mouse pointer gives it: each line holds the one stick it moves,
// the left while the player walks, the right while it aims or fires, and
// none while it stands (the route's light aim while walking is left out:
// the player faces its way). The finger lands on its stick's middle, moves
// to the stick's value the next frame, and lifts before it takes the other
// stick; the pause and resume taps fall while the player stands.
inline std::string RouteTouches(Spot pause, Spot resume)
{
    struct Line
    {
        int frame;
        bool left;
        float x, y;
    };
    const Line lines[] = {
        { GameLevelRoute::kPushLeftFrame, true, -1, 0 },
        { GameLevelRoute::kStickRightFrame, true, 1, 0 },
        { GameLevelRoute::kStopFrame, true, 0, 0 },
        { GameLevelRoute::kFireRightFrame, false, 1, 0 },
        { GameLevelRoute::kAimDownFrame, false, 0, -1 },
        { GameLevelRoute::kWalkDownFrame, true, 0, -1 },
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
    // The stick the finger holds: 0 none, 1 the left, 2 the right.
    int held = 0;
    for (const Line& line : lines)
    {
        const int holds = line.x == 0 && line.y == 0 ? 0 : line.left ? 1 : 2;
        const Spot stick = line.left ? kMoveStick : kAimStick;
        int frame = RouteFrame(line.frame);
        if (held != 0 && held != holds)
            emit(frame++, {});
        if (holds != 0 && held != holds)
            emit(frame++, { { 0, stick } });
        if (holds != 0)
            emit(frame, { { 0, knob(stick, line.x, line.y) } });
        held = holds;
        if (line.frame == GameLevelRoute::kStopFrame)
            text += Tap(kPauseTap, pause) + Tap(kResumeTap, resume);
    }
    emit(RouteFrame(GameLevelRoute::kHoldFireFrame + 60), {});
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

// The music slider's track, a quarter along from its minimum.
inline Spot MusicSliderTap()
{
    const ScreenRect slider = Place(Place(kScreen, kGameOptionsPanelLayout), kGameOptionsSliderLayout);
    return { slider.x + slider.width * kMusicSliderTapAlong, slider.y + slider.height / 2.0f };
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
    touches += Tap(kRateCloseTap, Centre(Place(Place(kScreen, kGameRatePanelLayout), kGameRateCloseLayout)));
    touches += Tap(kOptionsTap, Centre(Place(kScreen, kGameMenuPanelButtonLayout)));
    touches += Tap(kMusicSliderTap, MusicSliderTap());
    touches += Tap(kOptionsCloseTap, Centre(Place(Place(kScreen, kGameOptionsPanelLayout), kGameOptionsCloseLayout)));
    return TitlePageTaps() + touches;
}

// The captured frames: the title, the menu, the level running, paused
// twice, the runs of walking, shooting and a death, hurt, the results
// panel and the level before it, the grade-up panel, the progression screen before and after the upgrade, and the menu
// again.
inline std::vector<int32_t> MilestoneFrames()
{
    std::vector<int32_t> frames = { kTitleFrame, kPlayTap - 10, kLevelStart + 60, kPausedFrames[0], kPausedFrames[1] };
    for (const FrameRun& run : { kWalkFrames, kShotFrames, kDeathFrames })
        for (int frame = run.first; frame <= run.last; ++frame)
            frames.push_back(frame);
    frames.insert(frames.end(), { kHurtFrame, kBeforeResultsFrame, kResultsFrame, kGradeUpFrame, kProgressionBefore, kProgressionAfter, kLastFrame - 5 });
    return frames;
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
