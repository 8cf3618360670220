#pragma once
// Human: the human description of a humanoid avatar, a blob record. Here
// the fields the pose records and the root update read: the human's
// skeleton, its scale and the skeleton node of each of the 25 human bones
// (-1 where the avatar lacks the bone); the body and IK math adds what it
// reads.
#include <cstdint>
#include "Runtime/Animation/Motus/Avatar/HumanNames.h"
#include "Runtime/Animation/Motus/Avatar/Skeleton.h"

namespace motus
{
struct Human
{
    OffsetPtr<Skeleton> m_Skeleton;
    float m_Scale = 1.0f;
    int32_t m_HumanBoneIndex[kHumanBoneCount];

    Human()
    {
        for (int32_t& node : m_HumanBoneIndex)
            node = -1;
    }
};
}
