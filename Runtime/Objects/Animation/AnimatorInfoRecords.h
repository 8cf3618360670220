#pragma once
// What an animator controller reports of a layer's states, transition and
// clips, as its internal calls hand them to scripts: the native records
// both sides of those calls name, each in the field order and widths of its
// script record (the transition's "any state" is one byte there).
#include <cstdint>

struct AnimatorStateInfoNative
{
    int32_t nameHash = 0;
    int32_t pathHash = 0;
    int32_t fullPathHash = 0;
    float normalizedTime = 0.0f;
    float length = 0.0f;
    float speed = 0.0f;
    float speedMultiplier = 0.0f;
    int32_t tagHash = 0;
    int32_t loop = 0;
};

struct AnimatorClipInfoNative
{
    int32_t clipInstanceID = 0;
    float weight = 0.0f;
};

struct ScriptAnimatorTransitionInfo
{
    int32_t fullPathHash;
    int32_t userNameHash;
    int32_t nameHash;
    float transitionProgress;
    uint8_t anyState;
    int32_t transitionType;
};
