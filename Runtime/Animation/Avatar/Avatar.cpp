/*
 * Turns the avatar's stored arrays into the linked records that a motus::AvatarConstant points at.
 * After a load, AwakeAfterLoad calls BuildConstant, which drops the old constant, tells the users,
 * has FindStoredFault check the arrays and only then fills a new Records. The constant refers into
 * Records, so the two are built together and released together, the constant first. A failed check
 * leaves no constant and one logged error, while the stored arrays stay as they were loaded.
 */
#include "Runtime/Animation/Avatar/Avatar.h"

#include <cstdio>
#include <vector>
#include "Runtime/Animation/Motus/Avatar/HumanMath.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

// The blob records the constant points at; they never move once built.
struct Avatar::Records
{
    std::vector<motus::SkeletonNode> nodes;
    std::vector<uint32_t> ids;
    // Filled only once the constant exists, and left empty when the avatar stores no name ids.
    std::vector<uint32_t> nameIDs;
    std::vector<motus::Axes> axes;
    std::vector<motus::xform> pose;
    motus::Skeleton skeleton;
    motus::SkeletonPose defaultPose;
    motus::Human human;
};

namespace
{
// Widens three stored floats to four lanes; the caller picks the last lane, 0 for a translation
// and 1 for a scale.
motus::float4 AvatarLanes(const float* values, float w)
{
    return motus::float4{ values[0], values[1], values[2], w };
}
}

Avatar::Avatar(MemoryLabel label, ObjectCreationMode mode)
    : NamedObject(label, mode)
    , m_NodeParents(label)
    , m_NodeIDs(label)
    , m_NodeAxes(label)
    , m_SkeletonNameIDs(label)
    , m_DefaultPose(label)
    , m_Axes(label)
    , m_AxesTypes(label)
    , m_HumanBoneIndex(label)
    , m_HumanBoneMass(label)
    , m_Allocator(label)
    , m_Users(this)
{
}

Avatar::~Avatar()
{
    // The constant is a raw pointer released through m_Allocator, so it has to go here, while the
    // members are still alive.
    DropConstant();
}

const TypeRecord* Avatar::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* Avatar::GetStaticTypeRecord()
{
    return &TypeRecords::Avatar;
}

void Avatar::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    // The result is not needed: on failure the error is already logged and GetConstant returns
    // null.
    BuildConstant();
}

void Avatar::CleanupBeforeDestroy()
{
    // The message must go out before the list is cleared, or no user would hear it. The constant
    // still exists at this point; the destructor drops it.
    m_Users.SendMessage(EngineMessages::OnDidModifyAvatar);
    m_Users.Clear();
    NamedObject::CleanupBeforeDestroy();
}

template<class TransferFunction>
void Avatar::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    // The same template serves reading and writing, so a field added, removed or moved here
    // changes the stored layout.
    transfer.Transfer(m_NodeParents, "m_NodeParents");
    transfer.Transfer(m_NodeIDs, "m_NodeIDs");
    transfer.Transfer(m_NodeAxes, "m_NodeAxes");
    transfer.Transfer(m_SkeletonNameIDs, "m_SkeletonNameIDs");
    transfer.Transfer(m_DefaultPose, "m_DefaultPose");
    transfer.Transfer(m_Axes, "m_Axes");
    transfer.Transfer(m_AxesTypes, "m_AxesTypes");
    transfer.Transfer(m_HumanBoneIndex, "m_HumanBoneIndex");
    transfer.Transfer(m_HumanBoneMass, "m_HumanBoneMass");
    transfer.Transfer(m_HumanScale, "m_HumanScale");
}

IMPLEMENT_OBJECT_SERIALIZE(Avatar)

const char* Avatar::FindStoredFault() const
{
    // The first fault found wins. The counts are checked before the loop, which indexes the
    // per-node arrays by the same i, and BuildConstant indexes without checks of its own because
    // this passed.
    const size_t nodes = m_NodeParents.size();
    if (nodes == 0)
        return "no nodes";
    if (m_NodeIDs.size() != nodes || m_NodeAxes.size() != nodes)
        return "node ids or axes indices not one per node";
    if (!m_SkeletonNameIDs.empty() && m_SkeletonNameIDs.size() != nodes)
        return "skeleton name ids neither absent nor one per node";
    // Three nodes, for example, need exactly 30 floats.
    if (m_DefaultPose.size() != nodes * kAvatarPoseFloats)
        return "default pose not one transform per node";
    if (m_Axes.size() != m_AxesTypes.size() * kAvatarAxesFloats)
        return "axes records and types differ in count";
    for (size_t i = 0; i < nodes; ++i)
    {
        // Node 0 must have parent -1 and node i a parent from 0 to i - 1, so there is one root and
        // parents come before children. Node 3 may name 0, 1 or 2; naming itself or -1 is a fault.
        if (m_NodeParents[i] >= int32_t(i) || m_NodeParents[i] < -1 || (i == 0) != (m_NodeParents[i] == -1))
            return "a parent that is not an earlier node";
        if (m_NodeAxes[i] < -1 || m_NodeAxes[i] >= int32_t(m_AxesTypes.size()))
            return "an axes index past the axes records";
    }
    for (int32_t type : m_AxesTypes)
        if (type < 0 || type > 3)
            return "an axes type outside 0-3";
    // Only the counts are checked here, not the node each bone names; masses matter only when bone
    // indices are present.
    if (!m_HumanBoneIndex.empty() && (m_HumanBoneIndex.size() != size_t(motus::kHumanBoneCount) || m_HumanBoneMass.size() != m_HumanBoneIndex.size()))
        return "human bones or masses not one per human bone";
    // Written as a negated comparison so that NaN is refused along with zero and negative scales.
    if (!(m_HumanScale > 0.0f))
        return "a human scale that is not positive";
    return nullptr;
}

bool Avatar::BuildConstant()
{
    DropConstant();
    // Sent before the check, since the constant the users were bound to is gone whether or not a
    // new one follows.
    m_Users.SendMessage(EngineMessages::OnDidModifyAvatar);
    if (const char* fault = FindStoredFault())
    {
        char message[256];
        // A long name is cut to fit the buffer, and the message stays terminated.
        std::snprintf(message, sizeof(message), "Avatar '%s' is not valid: %s.", GetName(), fault);
        ErrorString(message, GetInstanceID());
        return false;
    }
    m_Records = std::make_unique<Records>();
    Records& records = *m_Records;
    const size_t nodes = m_NodeParents.size();
    // The vectors get their final size before their data pointers are handed out below; growing
    // one later would leave the skeleton or pose pointing at freed memory.
    records.nodes.resize(nodes);
    records.ids.assign(m_NodeIDs.begin(), m_NodeIDs.end());
    records.pose.resize(nodes);
    for (size_t i = 0; i < nodes; ++i)
    {
        records.nodes[i].m_ParentIndex = m_NodeParents[i];
        records.nodes[i].m_AxesIndex = m_NodeAxes[i];
        // Ten floats per node: node 2 starts at float 20, with t at 20-22, q at 23-26 and s at
        // 27-29.
        const float* x = &m_DefaultPose[i * kAvatarPoseFloats];
        records.pose[i].t = AvatarLanes(x, 0.0f);
        records.pose[i].q = motus::float4{ x[3], x[4], x[5], x[6] };
        records.pose[i].s = AvatarLanes(x + 7, 1.0f);
    }
    records.axes.resize(m_AxesTypes.size());
    for (size_t a = 0; a < records.axes.size(); ++a)
    {
        // Twenty-one floats per record: record 1 starts at float 21 and its length is float 41.
        const float* v = &m_Axes[a * kAvatarAxesFloats];
        motus::Axes& axes = records.axes[a];
        axes.m_PreQ = motus::float4{ v[0], v[1], v[2], v[3] };
        axes.m_PostQ = motus::float4{ v[4], v[5], v[6], v[7] };
        axes.m_Sgn = motus::float4{ v[8], v[9], v[10], v[11] };
        axes.m_LimitMin = motus::float4{ v[12], v[13], v[14], v[15] };
        axes.m_LimitMax = motus::float4{ v[16], v[17], v[18], v[19] };
        axes.m_Length = v[20];
        axes.m_Type = m_AxesTypes[a];
    }
    records.skeleton.m_NodeCount = uint32_t(nodes);
    records.skeleton.m_Nodes.Reset(records.nodes.data());
    records.skeleton.m_NodeIDs.Reset(records.ids.data());
    records.skeleton.m_AxesCount = uint32_t(records.axes.size());
    records.skeleton.m_Axes.Reset(records.axes.empty() ? nullptr : records.axes.data());
    records.defaultPose.m_Count = uint32_t(nodes);
    records.defaultPose.m_X.Reset(records.pose.data());

    // Stays null for a generic avatar.
    const motus::Human* human = nullptr;
    if (!m_HumanBoneIndex.empty())
    {
        motus::Human& h = records.human;
        for (int32_t bone = 0; bone < motus::kHumanBoneCount; ++bone)
        {
            h.m_HumanBoneIndex[bone] = m_HumanBoneIndex[size_t(bone)];
            h.m_HumanBoneMass[bone] = m_HumanBoneMass[size_t(bone)];
        }
        h.m_Scale = m_HumanScale;
        // The human shares the avatar's skeleton and pose, so its bone indices are plain node
        // indices.
        h.m_Skeleton.Reset(&records.skeleton);
        h.m_SkeletonPose.Reset(&records.defaultPose);
        human = &h;
    }
    m_Constant = motus::CreateAvatarConstant(&records.skeleton, &records.defaultPose, &records.defaultPose, human, nullptr, -1, motus::xform(),
        m_Allocator, GetName());
    if (m_Constant != nullptr && !m_SkeletonNameIDs.empty())
    {
        // The ids are written into the constant itself, so this has to wait until it exists. The
        // check above made them one per node.
        records.nameIDs.assign(m_SkeletonNameIDs.begin(), m_SkeletonNameIDs.end());
        m_Constant->m_SkeletonNameIDCount = uint32_t(nodes);
        m_Constant->m_SkeletonNameIDs.Reset(records.nameIDs.data());
    }
    // A human passed in may still be turned down, so the constant is asked rather than the stored
    // arrays.
    if (m_Constant != nullptr && motus::AvatarHasHuman(*m_Constant))
    {
        // The reference body transform, from the default pose's globals.
        std::vector<motus::xform> globals(nodes);
        motus::SkeletonPose global;
        global.m_Count = uint32_t(nodes);
        global.m_X.Reset(globals.data());
        motus::SkeletonPoseLocalToGlobal(records.skeleton, records.defaultPose, global);
        // Written to the record after creation; the constant refers to this same human, so readers
        // see the value. The globals are scratch and end with this block.
        records.human.m_RootX = motus::GetBodyTransform(records.human, global);
    }
    return m_Constant != nullptr;
}

void Avatar::DropConstant()
{
    // The constant points into the records, so it goes first. This also runs before the first
    // build, when both are still null.
    motus::DestroyAvatarConstant(m_Constant, m_Allocator);
    m_Constant = nullptr;
    m_Records.reset();
}

void RegisterAvatarClass()
{
    SetClassFactory(TypeRecords::Avatar, &ObjectFactoryOf<Avatar>, sizeof(Avatar));
}
