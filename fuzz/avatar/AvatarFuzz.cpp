// Arbitrary bytes read as an avatar's stored arrays by the streamed reader,
// the byte-swapped reader and the safe reader over its own type tree, then
// built. A constant the build keeps has passed its checks; its skeleton,
// pose, axes and human maps are walked through every index the evaluation
// follows.
#include <cstddef>
#include <cstdint>
#include "Runtime/Animation/Avatar/Avatar.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "fuzz/FuzzObjectReads.h"
#include "fuzz/avatar/AvatarFuzzStartup.h"

namespace
{
TypeTree* s_AvatarTree = nullptr;

float WalkAvatar(const motus::AvatarConstant& constant)
{
    const motus::Skeleton& skeleton = *constant.m_AvatarSkeleton;
    float sum = 0.0f;
    for (uint32_t i = 0; i < skeleton.m_NodeCount; ++i)
    {
        const motus::SkeletonNode& node = skeleton.m_Nodes.Get()[i];
        if (node.m_ParentIndex >= 0)
            sum += constant.m_AvatarSkeletonPose->m_X.Get()[node.m_ParentIndex].t[0];
        if (node.m_AxesIndex >= 0)
            sum += skeleton.m_Axes.Get()[node.m_AxesIndex].m_Length;
    }
    if (const motus::Human* human = constant.m_Human.Get())
        for (int32_t bone = 0; bone < motus::kHumanBoneCount; ++bone)
            if (human->m_HumanBoneIndex[bone] >= 0)
                sum += float(constant.m_HumanToAvatar.Get()[human->m_HumanBoneIndex[bone]]);
    return sum;
}

template<class Read>
void ReadAvatar(Read read)
{
    Avatar* avatar = static_cast<Avatar*>(Object::Produce(&TypeRecords::Avatar, 0, kMemBaseObject, kCreateObjectDefault));
    read(*avatar);
    if (avatar->BuildConstant())
    {
        volatile float sum = WalkAvatar(*avatar->GetConstant());
        (void)sum;
    }
    DestroySingleObject(avatar);
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartEngineWithAvatarsForFuzzing();
    s_AvatarTree = NewTypeTreeOf(TypeRecords::Avatar);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* input, size_t size)
{
    dynamic_array<uint8_t> bytes = CopyFuzzInput(input, size);
    ReadAvatar([&](Avatar& avatar) { ReadObjectStreamed<StreamedReader>(avatar, bytes, 0); });
    ReadAvatar([&](Avatar& avatar) { ReadObjectStreamed<SwappedStreamedReader>(avatar, bytes, kTransferSwapEndianess); });
    ReadAvatar([&](Avatar& avatar) { ReadObjectSafe(avatar, *s_AvatarTree, bytes, 0); });
    ReadAvatar([&](Avatar& avatar) { ReadObjectSafe(avatar, *s_AvatarTree, bytes, kTransferSwapEndianess); });
    return 0;
}
