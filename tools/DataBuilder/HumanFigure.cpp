/*
 * Builds a simple human figure from one table of bones: the level objects, an avatar that
 * describes them, and a sleeve mesh skinned to the left forearm. The table's parents and offsets
 * feed all three, so the object hierarchy, the avatar's hashed paths and the mesh agree on where
 * each bone is. The sleeve copies its bone hashes from the avatar, which therefore has to be made
 * first. Node numbers are bone numbers plus one, because node 0 is the root.
 */
#include "tools/DataBuilder/HumanFigure.h"

#include <algorithm>
#include <cstring>
#include <string>
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/Mesh/MeshData.h"
#include "Runtime/Animation/Motus/Avatar/HumanNames.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "tools/DataBuilder/DataBuilderParts.h"

namespace HumanFigureParts
{
using namespace motus;

// Per human bone its parent bone (-1: the root) and its offset from it.
struct FigureBone
{
    int32_t parent;
    float x, y, z;
};

// A row's position is its bone's number, so the rows must keep the order of the human bone
// enumeration. Offsets add up along the parents: the hips at height 1, less 0.45 for each half of
// the leg, put a foot at 0.1.
const FigureBone kFigureBones[kHumanBoneCount] = { { -1, 0, 1, 0 }, { kHips, -0.1f, 0, 0 }, { kHips, 0.1f, 0, 0 },
    { kLeftUpperLeg, 0, -0.45f, 0 }, { kRightUpperLeg, 0, -0.45f, 0 }, { kLeftLowerLeg, 0, -0.45f, 0 }, { kRightLowerLeg, 0, -0.45f, 0 },
    { kHips, 0, 0.1f, 0 }, { kSpine, 0, 0.15f, 0 }, { kChest, 0, 0.15f, 0 }, { kUpperChest, 0, 0.1f, 0 }, { kNeck, 0, 0.1f, 0 },
    { kUpperChest, -0.05f, 0.1f, 0 }, { kUpperChest, 0.05f, 0.1f, 0 }, { kLeftShoulder, -0.1f, 0, 0 }, { kRightShoulder, 0.1f, 0, 0 },
    { kLeftUpperArm, -0.25f, 0, 0 }, { kRightUpperArm, 0.25f, 0, 0 }, { kLeftLowerArm, -0.25f, 0, 0 }, { kRightLowerArm, 0.25f, 0, 0 },
    { kLeftFoot, 0, -0.05f, 0.1f }, { kRightFoot, 0, -0.05f, 0.1f }, { kHead, -0.03f, 0.05f, 0.05f }, { kHead, 0.03f, 0.05f, 0.05f },
    { kHead, 0, 0, 0.05f } };

// The bone's path below the root: its ancestors' names and its own.
std::string FigureBonePath(int32_t bone)
{
    const std::string name = GetHumanBoneName(bone);
    const int32_t parent = kFigureBones[bone].parent;
    // Recurses up to the bone without a parent. The root's own name is left out, which is why node
    // 0 of the avatar hashes an empty path.
    return parent < 0 ? name : FigureBonePath(parent) + "/" + name;
}
}

// The root itself is not among the objects, so the level has to declare it. Bone names carry no
// prefix here, and parents are given by name.
std::vector<ScriptedLevelObject> HumanFigureObjects(const char* root)
{
    using namespace HumanFigureParts;
    std::vector<ScriptedLevelObject> objects;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const FigureBone& b = kFigureBones[bone];
        objects.push_back({ GetHumanBoneName(bone), b.parent < 0 ? root : GetHumanBoneName(b.parent), true, Vector3f(b.x, b.y, b.z) });
    }
    return objects;
}

Avatar* MakeHumanFigureAvatar(SampleObjects& objects, const char* root, const char* namePrefix)
{
    using namespace HumanFigureParts;
    Avatar* avatar = objects.Make<Avatar>(TypeRecords::Avatar);
    if (avatar == nullptr)
        return nullptr;
    avatar->SetName((std::string(root) + "Avatar").c_str());
    // Node 0 the root (path ""), node b + 1 bone b; every bone has axes.
    avatar->m_NodeParents.push_back(-1);
    avatar->m_NodeIDs.push_back(CRCDone(CRCBegin()));
    avatar->m_SkeletonNameIDs.push_back(CRCDone(CRCBegin()));
    avatar->m_NodeAxes.push_back(-1);
    // Ten values a node: position, rotation as a quaternion (0, 0, 0, 1 turns nothing) and scale.
    for (float value : { 0.f, 0.f, 0.f, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f })
        avatar->m_DefaultPose.push_back(value);
    // One default set of axes serves every bone; only the last value added per bone differs, for
    // the feet.
    const Axes axes;
    for (int32_t bone = 0; bone < kHumanBoneCount; ++bone)
    {
        const FigureBone& b = kFigureBones[bone];
        const std::string path = FigureBonePath(bone);
        // The shift by one also turns the hips' parent of -1 into 0, the root's node.
        avatar->m_NodeParents.push_back(b.parent + 1);
        avatar->m_NodeIDs.push_back(CRCDone(CRCFeed(CRCBegin(), path.data(), path.size())));
        const std::string name = std::string(namePrefix) + GetHumanBoneName(bone);
        // The prefix goes into the skeleton name alone; the node's path above must stay without it
        // to match the names HumanFigureObjects gives.
        avatar->m_SkeletonNameIDs.push_back(CRCDone(CRCFeed(CRCBegin(), name.data(), name.size())));
        avatar->m_NodeAxes.push_back(bone);
        for (float value : { b.x, b.y, b.z, 0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f })
            avatar->m_DefaultPose.push_back(value);
        // Each bone adds 21 values to m_Axes, five groups of four and the single one after them,
        // so a bone's values start at 21 times its number.
        for (const float4& lanes : { axes.m_PreQ, axes.m_PostQ, axes.m_Sgn, axes.m_LimitMin, axes.m_LimitMax })
            for (int lane = 0; lane < 4; ++lane)
                avatar->m_Axes.push_back(lanes[lane]);
        avatar->m_Axes.push_back(bone == kLeftFoot || bone == kRightFoot ? 0.12f : 0.1f);
        avatar->m_AxesTypes.push_back(axes.m_Type);
        avatar->m_HumanBoneIndex.push_back(bone + 1);
        avatar->m_HumanBoneMass.push_back(1.0f);
    }
    // An avatar that builds but does not count as human is a failure too, and the caller gets
    // null.
    return avatar->BuildConstant() && avatar->IsHuman() ? avatar : nullptr;
}

Mesh* MakeHumanFigureSleeve(SampleObjects& objects, const Avatar& avatar, const char* root)
{
    using namespace HumanFigureParts;
    // Node b + 1 is bone b.
    const size_t upperArm = size_t(kLeftUpperArm) + 1, lowerArm = size_t(kLeftLowerArm) + 1;
    Mesh* mesh = objects.Make<Mesh>(TypeRecords::Mesh);
    // Both hashes are read from m_NodeIDs further down, so an avatar with too few nodes is turned
    // away here.
    if (mesh == nullptr || avatar.m_NodeIDs.size() <= std::max(upperArm, lowerArm))
        return nullptr;
    mesh->AwakeAfterLoad(kDefaultAwakeFromLoad);
    mesh->SetName((std::string(root) + "Sleeve").c_str());
    // From the elbow (the forearm's place in the upper arm) to the hand.
    const FigureBone& forearm = kFigureBones[kLeftLowerArm];
    const FigureBone& hand = kFigureBones[kLeftHand];
    const float half = 0.02f;
    // In the upper arm's space: x runs from -0.25 at the elbow to -0.5 at the hand, and the strip
    // is 0.04 high.
    const Vector3f corners[4] = { Vector3f(forearm.x, -half, 0.0f), Vector3f(forearm.x, half, 0.0f), Vector3f(forearm.x + hand.x, -half, 0.0f),
        Vector3f(forearm.x + hand.x, half, 0.0f) };
    const float uvs[8] = { 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, 0.0f, 1.0f, 1.0f };
    // The triangles share the edge from corner 1 to corner 2 and wind the same way round, so both
    // face the same side.
    const uint16_t triangles[6] = { 0, 1, 2, 2, 1, 3 };
    mesh->SetVertices(corners, 4);
    mesh->SetUVs(0, uvs, 2, 4);
    mesh->SetSubMeshCount(1, false);
    if (!mesh->SetIndices(triangles, 6, 0, kPrimitiveTriangles))
        return nullptr;
    // Full weight on bone 0, the only entry in the bone list below, so the strip follows the
    // forearm rigidly.
    const BoneInfluence forearmOnly{ { 1.0f, 0.0f, 0.0f, 0.0f }, { 0, 0, 0, 0 } };
    const BoneInfluence skin[4] = { forearmOnly, forearmOnly, forearmOnly, forearmOnly };
    mesh->SetBoneWeights(skin, 4);
    // The forearm's bind pose takes the upper arm's space to its own.
    SharedMeshData* shared = mesh->AcquireSharedMeshData();
    shared->m_BindPose.resize_uninitialized(1);
    // Adds 0.25 to x: the elbow corners move from -0.25 to 0, the forearm's origin, and the hand's
    // from -0.5 to -0.25.
    shared->m_BindPose[0].SetTranslate(Vector3f(-forearm.x, -forearm.y, -forearm.z));
    shared->Release();
    dynamic_array<uint32_t> bones(kMemTempAlloc);
    // One hash for the one bind pose; the two lists have to keep the same length and order, as the
    // weights index both.
    bones.push_back(avatar.m_NodeIDs[lowerArm]);
    mesh->SetBoneNameHashes(bones);
    mesh->SetRootBoneNameHash(avatar.m_NodeIDs[upperArm]);
    return mesh;
}
