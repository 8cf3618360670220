/*
 * Walks the bone map, then the left and the right hand's finger map, and stops at the first entry
 * that is missing or out of range. The fault is written into the caller's buffer and that same
 * pointer is returned, so null means success. ValidateHuman wraps this walk and turns a fault into
 * one warning.
 */
#include "Runtime/Animation/Motus/Avatar/HumanValidation.h"

#include <cstdio>
#include "Runtime/Core/Logging/LogAssert.h"

namespace motus
{
namespace
{
    // A bone that is not listed here, such as the chest, neck or jaw, may be -1.
    const int32_t kRequiredBones[] = { kHips, kLeftUpperLeg, kRightUpperLeg, kLeftLowerLeg, kRightLowerLeg, kLeftFoot, kRightFoot, kSpine, kHead,
        kLeftUpperArm, kRightUpperArm, kLeftLowerArm, kRightLowerArm, kLeftHand, kRightHand };

    bool IsRequired(int32_t bone)
    {
        for (int32_t required : kRequiredBones)
            if (required == bone)
                return true;
        return false;
    }

    // A null hand has no fault, and neither has a finger entry of -1.
    const char* FingerFault(const OffsetPtr<Hand>& hand, const char* side, uint32_t nodes, char* buffer, size_t size)
    {
        if (hand.IsNull())
            return nullptr;
        for (int32_t i = 0; i < kHandBoneCount; ++i)
        {
            const int32_t node = hand->m_HandBoneIndex[i];
            // With 25 nodes, 24 passes and 25 fails; other negatives than -1 are faults too.
            if (node != -1 && (node < 0 || uint32_t(node) >= nodes))
            {
                snprintf(buffer, size, "%s finger bone %d names node %d of %u", side, i, node, nodes);
                return buffer;
            }
        }
        return nullptr;
    }
}

const char* FindHumanFault(const Human& human, char* buffer, size_t size)
{
    const Skeleton* skeleton = human.m_Skeleton.Get();
    // Without a skeleton the count is 0, so a mapped bone is out of range and an unmapped required
    // bone is missing: such a human cannot pass.
    const uint32_t nodes = skeleton != nullptr ? skeleton->m_NodeCount : 0;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const int32_t node = human.m_HumanBoneIndex[bone];
        if (node == -1)
        {
            if (!IsRequired(bone))
                continue;
            snprintf(buffer, size, "%s missing", GetHumanBoneName(bone));
            return buffer;
        }
        if (node < 0 || uint32_t(node) >= nodes)
        {
            snprintf(buffer, size, "%s names node %d of %u", GetHumanBoneName(bone), node, nodes);
            return buffer;
        }
    }
    if (const char* fault = FingerFault(human.m_LeftHand, "left", nodes, buffer, size))
        return fault;
    return FingerFault(human.m_RightHand, "right", nodes, buffer, size);
}

bool ValidateHuman(const Human& human, const char* avatarName)
{
    // snprintf cuts a longer text to fit and still terminates it.
    char fault[96];
    if (FindHumanFault(human, fault, sizeof(fault)) == nullptr)
        return true;
    char message[256];
    snprintf(message, sizeof(message), "Avatar '%s' is not a valid human (%s); it is animated as a generic avatar.",
        avatarName != nullptr ? avatarName : "", fault);
    WarningString(message);
    return false;
}
}
