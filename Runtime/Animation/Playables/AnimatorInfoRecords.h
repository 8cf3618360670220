#pragma once
// What a controller reports of a layer's state and clips, in the field
// order and widths of the script records it is copied into.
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
