#include "tools/SerializedFileWriter/TypeTreeHash.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeFormat.h"

void ComputeTypeTreeHash(const TypeTree& tree, uint32_t hash[4])
{
    // The blob form covers every node field and name, independent of the
    // file's format version and byte order.
    dynamic_array<uint8_t> stored(kMemTempAlloc);
    WriteTypeTree(tree, stored, 17, false);
    bool allZero = true;
    for (uint32_t word = 0; word < 4; ++word)
    {
        // Each word is a checksum seeded by its index.
        const uint32_t seeded = CRCFeed(CRCBegin(), &word, sizeof(word));
        hash[word] = CRCDone(CRCFeed(seeded, stored.data(), stored.size()));
        allZero = allZero && hash[word] == 0;
    }
    if (allZero)
        hash[0] = 1;
}
