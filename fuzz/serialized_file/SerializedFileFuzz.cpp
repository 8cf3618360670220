// The serialized-file reader under arbitrary input: the input becomes a
// "mem:" file, opened as the persistent manager opens files; when it opens,
// every object the process can produce (every class the player registers)
// is read with the reader the file
// selects and again with the safe reader over its stored tree, and every
// stored tree is walked. Build settings are left out: settings of an engine
// older than the oldest readable one end the process, as they should.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/TypeRecord.h"
#include "Runtime/Serialization/CacheReaders/MemoryCacheReader.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "fuzz/FuzzPlayerStartup.h"

namespace
{
const char kInputPath[] = "mem:/fuzz-input.assets";
// The cache block size the persistent manager opens files with.
const uint64_t kCacheBlockSize = 7168;

// Visits every node with its names; returns a value so the walk is not
// optimised away.
size_t WalkTree(const TypeTreeIterator& first)
{
    size_t characters = 0;
    for (TypeTreeIterator node = first; !node.IsNull(); node = node.Next())
        characters += strlen(node.Name()) + strlen(node.Type()) + WalkTree(node.Children());
    return characters;
}

void SafeRead(const SerializedFile& file, const SerializedObjectRecord& record, const TypeTree& tree,
    dynamic_array<uint8_t>& input, Object& object)
{
    if (uint64_t(record.byteStart) + record.byteSize > input.size())
        return;
    MemoryCacheReader source(input);
    SafeReader reader;
    const uint32_t flags = file.GetReadFlags() | kTransferReadWriteFromSerializedFile | (file.IsBigEndian() ? uint32_t(kTransferSwapEndianess) : 0u);
    reader.Init(tree.Root(), record.byteStart, record.byteSize, flags, object.GetMemoryLabel()).InitRead(source, record.byteStart, record.byteSize);
    object.SerializeSafeRead(reader);
}

void ReadEveryObject(SerializedFile& file, dynamic_array<uint8_t>& input)
{
    dynamic_array<int64_t> identifiers(kMemTempAlloc);
    file.CollectObjectIdentifiers(identifiers);
    // The identifiers come in table order: walk the records alongside.
    const dynamic_array<SerializedObjectRecord>& records = file.GetObjects();
    size_t record = 0;
    for (int64_t identifier : identifiers)
    {
        while (records[record].localIdentifier != identifier)
            ++record;
        const TypeRecord* type = file.GetObjectType(identifier);
        // Build settings from too old an engine end the process by design.
        if (type != nullptr && type->className != nullptr && strcmp(type->className, "BuildSettings") == 0)
            continue;
        Object* object = Object::Produce(type, 0, file.GetObjectLabel(), kCreateObjectDefault);
        if (object == nullptr)
            continue;
        const TypeTree* storedTree = nullptr;
        bool didSafeRead = false;
        file.ReadObject(identifier, 1, false, &storedTree, &didSafeRead, *object);
        if (storedTree != nullptr)
            SafeRead(file, records[record], *storedTree, input, *object);
        DestroySingleObject(object);
    }
}
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartPlayerForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    dynamic_array<uint8_t> input(kMemTempAlloc);
    input.resize_uninitialized(size);
    if (size != 0)
        memcpy(input.data(), data, size);
    if (!WriteBytesToFile(input.data(), input.size(), core::string(kInputPath)))
        return 0;
    SerializedFile* file = CreateSerializedFile();
    if (file->Open(core::string(kInputPath), nullptr, kCacheBlockSize, 0) == kSerializedFileOpened)
    {
        size_t characters = 0;
        for (const SerializedFileType& type : file->GetTypes())
            if (type.typeTree != nullptr)
                characters += WalkTree(type.typeTree->Root());
        ReadEveryObject(*file, input);
        (void)characters;
    }
    file->Release();
    return 0;
}
