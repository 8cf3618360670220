/*
 * Flattens a linked skeleton, pose and optional human into the plain arrays that
 * Avatar::BuildConstant expands again, so the order of values here must mirror the order read
 * there. Each array is cleared before it is filled, which lets one avatar be filled repeatedly.
 */
#pragma once
// Fills an avatar's stored arrays from a skeleton, its local default pose
// and, for a humanoid, a human over that same skeleton (its skeleton and
// pose are not read); BuildConstant comes after.
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Animation/Motus/Avatar/Axes.h"

inline void FillAvatarFromRecords(Avatar& avatar, const motus::Skeleton& skeleton, const motus::SkeletonPose& pose, const motus::Human* human)
{
    const uint32_t nodes = skeleton.m_NodeCount;
    avatar.m_NodeParents.clear();
    avatar.m_NodeIDs.clear();
    // Left empty, which the avatar accepts; a caller that wants name ids adds them after this
    // call.
    avatar.m_SkeletonNameIDs.clear();
    avatar.m_NodeAxes.clear();
    avatar.m_DefaultPose.clear();
    for (uint32_t i = 0; i < nodes; ++i)
    {
        avatar.m_NodeParents.push_back(skeleton.m_Nodes.Get()[i].m_ParentIndex);
        avatar.m_NodeIDs.push_back(skeleton.m_NodeIDs.Get()[i]);
        avatar.m_NodeAxes.push_back(skeleton.m_Nodes.Get()[i].m_AxesIndex);
        const motus::xform identity;
        // Nodes past the end of a shorter pose get a default transform, keeping the pose at one
        // per node.
        const motus::xform& x = i < pose.m_Count ? pose.m_X.Get()[i] : identity;
        for (float value : { x.t[0], x.t[1], x.t[2], x.q[0], x.q[1], x.q[2], x.q[3], x.s[0], x.s[1], x.s[2] })
            avatar.m_DefaultPose.push_back(value);
    }
    avatar.m_Axes.clear();
    avatar.m_AxesTypes.clear();
    for (uint32_t a = 0; a < skeleton.m_AxesCount; ++a)
    {
        const motus::Axes& axes = skeleton.m_Axes.Get()[a];
        // Five groups of four lanes and then the length make the 21 floats of one record.
        for (const motus::float4& lanes : { axes.m_PreQ, axes.m_PostQ, axes.m_Sgn, axes.m_LimitMin, axes.m_LimitMax })
            for (int lane = 0; lane < 4; ++lane)
                avatar.m_Axes.push_back(lanes[lane]);
        avatar.m_Axes.push_back(axes.m_Length);
        avatar.m_AxesTypes.push_back(axes.m_Type);
    }
    avatar.m_HumanBoneIndex.clear();
    avatar.m_HumanBoneMass.clear();
    avatar.m_HumanScale = human != nullptr ? human->m_Scale : 1.0f;
    // Without a human both arrays stay empty, which marks the avatar as generic.
    if (human != nullptr)
        for (int32_t bone = 0; bone < motus::kHumanBoneCount; ++bone)
        {
            avatar.m_HumanBoneIndex.push_back(human->m_HumanBoneIndex[bone]);
            avatar.m_HumanBoneMass.push_back(human->m_HumanBoneMass[bone]);
        }
}
