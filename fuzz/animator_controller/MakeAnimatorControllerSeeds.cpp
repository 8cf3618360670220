// Writes the seeds of the animator controller fuzz target: the fields of a
// controller without a constant and of one whose constant uses every
// record, each in both byte orders.
// Usage: <output folder>.
#include <cstdio>
#include <string>
#include "Runtime/Animation/Controller/Constant/ControllerConstantTestSupport.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheWriter.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "fuzz/animation_clip/AnimationClipFuzzStartup.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"

using namespace ControllerConstantTests;

namespace
{
// The tree is generated once and used only to swap the bytes. The holder is serialized again for
// each byte order, so the swap always starts from freshly written data.
bool WriteSeed(const char* folder, const char* name, FieldsHolder& holder)
{
    TypeTree tree;
    TypeTreeGenerator generator(tree, 0, nullptr, 0);
    generator.TransferWithTypeName(holder, "Base", "FieldsHolder");
    for (bool bigEndian : { false, true })
    {
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter sink(bytes);
        StreamedWriter writer(0);
        writer.GetCachedWriter().InitWrite(sink);
        writer.Transfer(holder, "Base");
        // Completes the write before the bytes are swapped or saved; until then the buffer may not
        // hold everything.
        writer.GetCachedWriter().CompleteWriting();
        if (bigEndian && !SwapObjectDataToBigEndian(tree, bytes.data(), bytes.size()))
            return false;
        const std::string path = std::string(folder) + "/controller-" + name + (bigEndian ? "-big-endian" : "");
        FILE* file = fopen(path.c_str(), "wb");
        if (file == nullptr)
            return false;
        const bool written = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
        // The file is closed even after a short write, because fclose is the first operand. Its
        // own failure counts as well, since buffered data may only reach the disk then.
        if (fclose(file) != 0 || !written)
            return false;
    }
    return true;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    StartEngineWithClipsForFuzzing();
    FieldsHolder empty;
    FieldsHolder full;
    // The constant is built in the holder's own allocator, so its memory belongs to the object
    // that points to it.
    full.fields.m_Controller = MakeFullConstant(full.fields.m_Allocator);
    full.fields.m_ControllerSize = 5000;
    // Pointers numbered 1 to 7; no clips are created for them here.
    for (int32_t clip = 1; clip <= 7; ++clip)
        full.fields.m_AnimationClips.push_back(PPtr<AnimationClip>(clip));
    full.fields.m_TOS[100] = "Base Layer";
    // The second seed is attempted only if the first was written.
    const bool written = WriteSeed(argv[1], "empty", empty) && WriteSeed(argv[1], "full", full);
    if (!written)
        fprintf(stderr, "a seed could not be written to %s\n", argv[1]);
    return written ? 0 : 1;
}
