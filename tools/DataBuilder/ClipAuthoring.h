#pragma once
// Animation clips described in code: curves on transform paths (position,
// rotation, Euler angles, scale), float curves on a component attribute and
// sprite curves, with events. A description becomes a legacy clip (the
// curves as they are) or a compiled clip (the muscle clip constant with its
// generic bindings).
#include <cstdint>
#include <vector>
#include "Runtime/Animation/Clips/AnimationClip.h"

struct AuthoredKey
{
    float time;
    // As many values as the curve's kind has (4 for rotation, 3 for
    // position, scale and Euler, 1 for float).
    float value[4];
    float inSlope[4];
    float outSlope[4];
};

struct AuthoredCurve
{
    enum Kind
    {
        kPosition,
        kRotation,
        kEuler,
        kScale,
        kFloat,
        kSprite
    };

    Kind kind = kFloat;
    core::string path;
    // Float and sprite curves: the attribute and its component class.
    core::string attribute;
    const TypeRecord* classID = nullptr;
    // Hermite keys, in ascending time.
    std::vector<AuthoredKey> keys;
    // Sampled instead of keyed: sampleCount frames at the clip's rate from
    // time 0, frame after frame, each the kind's values.
    std::vector<float> samples;
    // Sprite curves: one sprite per key time, held until the next.
    std::vector<std::pair<float, PPtr<Object> > > sprites;
};

struct AuthoredClip
{
    core::string name;
    float sampleRate = 60.0f;
    // 2 loops.
    int32_t wrapMode = 0;
    bool compressed = false;
    std::vector<AuthoredCurve> curves;
    std::vector<AnimationEvent> events;
};

// A three-valued key (position, scale, Euler angles) with flat tangents.
AuthoredKey AuthoredVectorKey(float time, float x, float y, float z);
// A keyed curve of the kind on the path (the animated object's own
// transform for "").
AuthoredCurve AuthoredKeyedCurve(AuthoredCurve::Kind kind, std::vector<AuthoredKey> keys, const char* path = "");

// The values a curve of the kind drives.
int32_t AuthoredValueCount(AuthoredCurve::Kind kind);
// (first, last) time the curve covers; a sampled curve its frames, a sprite
// curve its last sprite held for one sample.
std::pair<float, float> AuthoredCurveRange(const AuthoredCurve& curve, float sampleRate);

// A legacy clip's range: every curve's, the finite event times, (0, 1)
// without any.
std::pair<float, float> AuthoredClipRange(const AuthoredClip& authored);

// Fills a fresh clip as a legacy clip: name, rate, wrap mode, compression,
// the curves by kind (sampled curves as linear keys), the events.
void WriteLegacyClip(const AuthoredClip& authored, AnimationClip& clip);
// Fills a fresh clip as a compiled clip: the muscle clip constant (a
// binding's values in one part: sprite and keyed curves streamed as cubic
// segments, single-valued curves constant, sampled curves dense; a final
// frame past the stop time) and its generic bindings in curve order (CRC-32
// path and attribute ids, transform attributes 1-4, sprites by their index
// in pptrCurveMapping, a sprite renderer's sprite through the renderer's
// own binding, a float curve on the Animator named after one of its own
// channels ("MotionT.x" ...) as that channel, in the index array, a
// particle system's float by its path through the system's binding), and
// each curve value's start and stop (what root motion and loop blending
// measure against); m_MuscleClipSize is the bytes the constant takes.
// False, logged, when the allocator cannot hold it or a curve's values do
// not match its kind.
bool CompileClip(const AuthoredClip& authored, AnimationClip& clip);
