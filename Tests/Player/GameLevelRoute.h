#pragma once
// The route through the game's level that the whole-player checks drive
// with "-input-script": into the wall, right over the power-up to the post
// above the lookout, where the walled-in enemy comes through the gap and
// shoots first; the player fires back, then down at the lookout (whose
// alarm starts the spawner), and walks down over the pickup onto the goal.
#include <string>

namespace GameLevelRoute
{
// "frame left-x left-y right-x right-y buttons", each line holding until
// the next; the frames are the engine's, the shell's two first.
constexpr int kPushLeftFrame = 5;
constexpr int kStickRightFrame = 35;
constexpr int kStopFrame = 87;
constexpr int kFireRightFrame = 150;
constexpr int kAimDownFrame = 200;
constexpr int kWalkDownFrame = 260;
constexpr int kHoldFireFrame = 265;
inline std::string InputScript()
{
    const struct
    {
        int frame;
        const char* sticks;
    } lines[] = {
        // Aim mode first: the right stick a little right, below the fire
        // threshold, for the whole run.
        { 1, "0 0 0.3 0" },
        // Into the outer wall on the left, then right for more than 1 s,
        // over the power-up, to the post above the lookout.
        { kPushLeftFrame, "-1 0 0.3 0" },
        { kStickRightFrame, "1 0 0.3 0" },
        // Standing there, the walled-in enemy comes through the gap and
        // shoots first; then the player fires right at it.
        { kStopFrame, "0 0 0.3 0" },
        { kFireRightFrame, "0 0 1 0" },
        // Fire down at the lookout: its alarm starts the spawner.
        { kAimDownFrame, "0 0 0 -1" },
        // Down over the pickup onto the goal, no longer firing.
        { kWalkDownFrame, "0 -1 0 -1" },
        { kHoldFireFrame, "0 -1 0 0" },
    };
    std::string script;
    for (const auto& line : lines)
        script += std::to_string(line.frame) + " " + line.sticks + " 0\n";
    return script;
}
}
