/*
 * FrameData carries the values native code works with during an evaluation, and
 * MakeScriptFrameData copies a subset of them into ScriptFrameData, whose layout is fixed.
 */
#pragma once
// What one evaluation hands down a playable graph, and its 32-byte form for
// script messages.
#include <cstdint>

enum PlayableEvaluationType : int32_t
{
    kEvaluatePhase = 0,
    kEvaluateGraphStart = 1,
    kEvaluateGraphStop = 2,
    kEvaluateImmediately = 3,
    kEvaluateGraphDestroy = 4
};

struct FrameData
{
    uint64_t frameId = 0;
    double deltaTime = 0.0;
    double time = 0.0;
    float unusedFloat = 1.0f;
    double unusedDouble = 0.0;
    float effectiveWeight = 1.0f;
    float weight = 1.0f;
    float effectiveSpeed = 1.0f;
    int32_t effectivePlayState = 1;
    int32_t evaluationType = kEvaluatePhase;
};

// Separate bits, since both can hold for the same frame.
enum ScriptFrameDataFlags : uint32_t
{
    kScriptFrameEvaluatedImmediately = 0x1,
    kScriptFrameTimeJumped = 0x2
};

struct ScriptFrameData
{
    uint64_t frameId;
    double deltaTime;
    // weight comes before effectiveWeight here, the reverse of FrameData, and MakeScriptFrameData
    // fills the struct by position. Swapping two floats would still compile and pass the size
    // check.
    float weight;
    float effectiveWeight;
    float effectiveSpeed;
    uint32_t flags;
};
// 8 + 8 + 4 * 4 = 32, with no padding.
static_assert(sizeof(ScriptFrameData) == 32, "script code reads the frame data in this layout");

ScriptFrameData MakeScriptFrameData(const FrameData& data, bool timeJumped);
