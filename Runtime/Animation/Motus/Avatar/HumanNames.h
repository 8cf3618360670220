#pragma once
// The names of the parts of the human body: the 25 human bones (whose
// indices index the human description everywhere), the 55 muscles in pose
// order, the five fingers, three phalanges and four finger muscles.
// Constant tables looked up by index without a range check: callers index
// them with their own constants.
#include <cstdint>

namespace motus
{
enum HumanBone
{
    kHips = 0,
    kLeftUpperLeg,
    kRightUpperLeg,
    kLeftLowerLeg,
    kRightLowerLeg,
    kLeftFoot,
    kRightFoot,
    kSpine,
    kChest,
    kUpperChest,
    kNeck,
    kHead,
    kLeftShoulder,
    kRightShoulder,
    kLeftUpperArm,
    kRightUpperArm,
    kLeftLowerArm,
    kRightLowerArm,
    kLeftHand,
    kRightHand,
    kLeftToes,
    kRightToes,
    kLeftEye,
    kRightEye,
    kJaw,
    kHumanBoneCount
};

const int32_t kFingerCount = 5;
const int32_t kPhalangeCount = 3;
const int32_t kFingerMuscleCount = 4;

// "Hips" ... "Jaw".
const char* GetHumanBoneName(int32_t bone);
// "Spine Front-Back" ... "Right Hand In-Out".
const char* GetMuscleName(int32_t muscle);
// "Thumb", "Index", "Middle", "Ring", "Little".
const char* GetFingerName(int32_t finger);
// "Proximal", "Intermediate", "Distal".
const char* GetPhalangeName(int32_t phalange);
// "1 Stretched", "Spread", "2 Stretched", "3 Stretched".
const char* GetFingerMuscleName(int32_t muscle);
}
