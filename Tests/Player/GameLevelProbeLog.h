#pragma once
// The level probe's lines of a run ("probe F ..."), read back frame by
// frame: positions, rotations, scales (and rectangles) as the floats their bit patterns hold, the player's
// health and weapon, the statistics counters, the collected flags, the
// level-complete flag, the alarm, the timed spawners' count and the armed
// enemies alive; the statistics probe's "statistics KEY VALUE" lines; and
// the effect probe's "effect F NAME ..." lines.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The statistics counters the level flow keeps, in its order: kills first,
// XP third.
constexpr size_t kKillsCounter = 0;
constexpr size_t kXpCounter = 2;

struct ProbePosition
{
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// A world rotation as a quaternion.
struct ProbeRotation
{
    float x = 0.0f, y = 0.0f, z = 0.0f, w = 0.0f;
};

// A RectTransform's rectangle size, position and local x scale.
struct ProbeRect
{
    float width = 0.0f, height = 0.0f;
    ProbePosition position;
    float scale = 0.0f;
};

struct ProbeFrame
{
    int frame = 0;
    // Every object the probe names; none when no object had the name.
    std::map<std::string, std::optional<ProbePosition>> objects;
    // The world rotations and local scales of the named objects found.
    std::map<std::string, ProbeRotation> rotations;
    std::map<std::string, ProbePosition> scales;
    // The named objects that have a RectTransform.
    std::map<std::string, ProbeRect> rects;
    // The sprite names of the named objects that have a SpriteRenderer.
    std::map<std::string, std::string> sprites;
    bool player = false;
    int32_t health = 0;
    int32_t weapon = 0;
    std::vector<int32_t> counters;
    std::string collected;
    bool levelComplete = false;
    int32_t alarmed = 0;
    int32_t spawned = 0;
    int32_t enemies = 0;
};

// The frames in the order logged; false, with the line in error, when a
// probe line does not read.
bool ReadProbeFrames(const std::string& output, std::vector<ProbeFrame>& frames, std::string& error);

// The statistics probe's values by key; a key logged twice keeps the last.
std::map<std::string, int32_t> ReadStatisticsLines(const std::string& output);

// What the effect probe saw of one name in one frame.
struct ProbeEffect
{
    int32_t count = 0;
    bool hasLight = false, lightOn = false;
    float intensity = 0.0f;
    bool hasMesh = false;
    float alpha = 0.0f, offsetX = 0.0f, offsetY = 0.0f;
    // The mesh's first and fourth texture coordinates.
    float u0 = 0.0f, v0 = 0.0f, u3 = 0.0f, v3 = 0.0f;
    // The mesh's middle and its first corner on the screen (pixels, rows
    // from the bottom).
    bool hasScreen = false;
    float screenX = 0.0f, screenY = 0.0f, screenZ = 0.0f;
    float cornerX = 0.0f, cornerY = 0.0f, cornerZ = 0.0f;
};
// By frame, then by name; false, with the line in error, when one does
// not read.
using ProbeEffects = std::map<int, std::map<std::string, ProbeEffect>>;
bool ReadEffectLines(const std::string& output, ProbeEffects& effects, std::string& error);
