#pragma once
// Avatar (class ID 90): the skeleton an Animator binds its transforms to,
// and for a humanoid the human description over it. Stored as plain
// arrays (see README.md); after load they are checked and built into the
// records an AvatarConstant points at, which the avatar owns. Its users
// (animators) hear "OnDidModifyAvatar" when it is rebuilt or destroyed.
#include <cstdint>
#include <memory>
#include "Runtime/Animation/Motus/Avatar/AvatarRecords.h"
#include "Runtime/Animation/Motus/Memory/MotusAllocator.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"
#include "Runtime/Player/Utilities/UserLinkList.h"

// Floats per stored node transform (t xyz, q xyzw, s xyz) and per axes
// record (preQ, postQ, sgn, limit min, limit max, length).
const uint32_t kAvatarPoseFloats = 10;
const uint32_t kAvatarAxesFloats = 21;

class Avatar : public NamedObject
{
public:
    Avatar(MemoryLabel label, ObjectCreationMode mode);
    ~Avatar() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;

    DECLARE_OBJECT_SERIALIZE()

    // Builds the records from the stored arrays (dropping the old ones and
    // telling the users); false with an error naming the fault when the
    // arrays do not describe a skeleton, and then there is no constant.
    bool BuildConstant();
    // Null until built or when the stored arrays were unsound.
    const motus::AvatarConstant* GetConstant() const { return m_Constant; }
    bool IsHuman() const { return m_Constant != nullptr && motus::AvatarHasHuman(*m_Constant); }
    UserLinkList& GetUsers() { return m_Users; }

    // Per node: the parent (-1 for the root, else an earlier node), the
    // node id (the hash of its path below the root), the axes record or -1.
    dynamic_array<int32_t> m_NodeParents;
    dynamic_array<uint32_t> m_NodeIDs;
    dynamic_array<int32_t> m_NodeAxes;
    // Empty, or per node the hash of its own name: an animator without a
    // transform hierarchy finds the nodes its top-level objects stand for
    // by it.
    dynamic_array<uint32_t> m_SkeletonNameIDs;
    // kAvatarPoseFloats per node: the local default pose.
    dynamic_array<float> m_DefaultPose;
    // kAvatarAxesFloats per axes record, and its type.
    dynamic_array<float> m_Axes;
    dynamic_array<int32_t> m_AxesTypes;
    // Empty for a generic avatar; else the node of each of the 25 human
    // bones (-1 absent) and its mass, the human over the same skeleton.
    dynamic_array<int32_t> m_HumanBoneIndex;
    dynamic_array<float> m_HumanBoneMass;
    float m_HumanScale = 1.0f;

private:
    struct Records;
    const char* FindStoredFault() const;
    void DropConstant();

    motus::memory::MotusAllocator m_Allocator;
    std::unique_ptr<Records> m_Records;
    motus::AvatarConstant* m_Constant = nullptr;
    UserLinkList m_Users;
};

void RegisterAvatarClass();
