// Writes the seeds of the avatar fuzz target: a generic chain of three
// nodes with name ids and the standing test human, each in both byte orders.
// Usage: <output folder>.
#include <cstdio>
#include "Runtime/Animation/Avatar/AvatarTestSupport.h"
#include "Runtime/Animation/Motus/Avatar/HumanTestSupport.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "fuzz/avatar/AvatarFuzzStartup.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

namespace
{
// Serializes the avatar once and writes that buffer twice, giving for example avatar-generic and
// avatar-generic-big-endian.
bool WriteAvatarSeed(const char* folder, const char* name, Avatar& avatar)
{
    dynamic_array<uint8_t> bytes;
    WriteObjectToBuffer(avatar, bytes, 0);
    TypeTree tree;
    GenerateTypeTree(avatar, tree, 0);
    bool written = true;
    // The order matters: the swap changes the buffer in place, so the unswapped file has to be
    // written first.
    for (bool bigEndian : { false, true })
    {
        // The tree came from this same avatar and tells the swap where each value lies. If it
        // fails, the first file stays on disk and the seed counts as failed.
        if (bigEndian && !SwapObjectDataToBigEndian(tree, bytes.data(), bytes.size()))
            return false;
        const core::string path = Format("%s/avatar-%s%s", folder, name, bigEndian ? "-big-endian" : "");
        FILE* file = fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        // The earlier result stands on the right of &&, so an earlier failure never skips the
        // write or the close. fclose counts too, since buffered bytes may not reach the disk until
        // then.
        written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && written;
        written = fclose(file) == 0 && written;
        printf("%s\n", path.c_str());
    }
    return written;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "Usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    // Must come before Object::Produce, which needs the avatar class registered.
    StartEngineWithAvatarsForFuzzing();
    Avatar* generic = static_cast<Avatar*>(Object::Produce(&TypeRecords::Avatar, 0, kMemBaseObject, kCreateObjectDefault));
    Avatar* human = static_cast<Avatar*>(Object::Produce(&TypeRecords::Avatar, 0, kMemBaseObject, kCreateObjectDefault));
    // Parent indices: node 0 is the root (-1), node 1 hangs under 0 and node 2 under 1. The pose
    // needs one transform for each node.
    SkeletonTestSupport::TestSkeleton chain({ -1, 0, 1 });
    SkeletonTestSupport::TestPose chainPose({ motus::xform(), motus::xform(), motus::xform() });
    // A null human makes this the generic avatar; the other one passes its human.
    FillAvatarFromRecords(*generic, chain.skeleton, chainPose.pose, nullptr);
    generic->SetName("Chain");
    // One id for each of the three nodes, in node order.
    for (uint32_t nameID : { 0u, 0x1234u, 0x5678u })
        generic->m_SkeletonNameIDs.push_back(nameID);
    HumanTestSupport::TestHuman figure;
    FillAvatarFromRecords(*human, figure.bones.skeleton, figure.reference.pose, &figure.human);
    human->SetName("Figure");
    bool written = WriteAvatarSeed(argv[1], "generic", *generic);
    written = WriteAvatarSeed(argv[1], "human", *human) && written;
    DestroySingleObject(generic);
    DestroySingleObject(human);
    return written ? 0 : 1;
}
