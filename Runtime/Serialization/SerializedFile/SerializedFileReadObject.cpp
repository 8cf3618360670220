// Reading one object of a serialized file: the per-type layout comparison,
// the choice of reader and the size check.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Objects/Types/TypeRecord.h"
#include "Runtime/Serialization/CacheReaders/FileCacherRead.h"
#include "Runtime/Serialization/SafeReader/SafeReader.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileMetadata.h"
#include "Runtime/Serialization/Transfer/StreamedReader.h"
#include "Runtime/Serialization/Transfer/SwappedStreamedReader.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"

namespace
{
const uint32_t kBuiltinResourceHideFlags = 0x3F;

// Binds the reader's cursor to the object's bytes, runs the read and returns
// how many bytes it consumed.
template<class Reader, class Read>
uint64_t ReadThrough(Reader& reader, CacheReaderBase& cacher, uint64_t position, uint32_t byteSize, Read read)
{
    reader.GetCachedReader().InitRead(cacher, position, byteSize);
    read();
    // Both values are positions in the cacher, so a read that starts at 1000 and ends at 1040
    // consumed 40 bytes.
    return reader.GetCachedReader().End() - position;
}
}

// The image array is handed to the reader without a count, so both sides must agree on its length
// at compile time.
static_assert(kSerializedFileResourceImageCount == kResourceImageSlotCount, "every resource image slot reaches the reader");

void SerializedFile::ReadObject(int64_t localIdentifier, int32_t readMode, bool persistent, const TypeTree** storedTree, bool* didSafeRead, Object& object)
{
    // Cleared before the lookup, so it is also false for an absent identifier; storedTree is left
    // untouched in that case.
    if (didSafeRead != nullptr)
        *didSafeRead = false;
    const SerializedObjectRecord* record = FindObject(localIdentifier);
    if (record == nullptr)
        return;
    SerializedFileType& type = m_Types[record->typeIndex];
    // The comparison runs once per type, with the first object read supplying the current layout.
    // Its result is kept in the type entry and decides the reader for later objects too.
    if (m_TypeTreesEnabled && type.checkLayout && type.layoutState == -1)
        CompareLayout(type, object);

    object.SetIsPersistent(persistent);
    uint32_t flags = m_ReadFlags | kTransferReadWriteFromSerializedFile;
    if (m_Endianness != 0)
        flags |= kTransferSwapEndianess;
    if (readMode == 1)
        flags |= kTransferThreadedRead;

    // The sum is made in 64 bits because two 32-bit offsets can exceed 32 bits together.
    const uint64_t position = uint64_t(m_FileStart) + record->byteStart;
    const uint32_t byteSize = record->byteSize;
    const MemoryLabel label = object.GetMemoryLabel();
    bool sizeMatches;
    uint64_t consumed;
    // A stored tree goes through the safe reader unless the layouts were found equal, so -1 (not
    // compared) counts as different. Without a tree there is nothing to match fields by, and the
    // streamed readers are used whatever the state.
    if (type.typeTree != nullptr && type.layoutState != 0)
    {
        consumed = ReadSafely(*type.typeTree, position, byteSize, flags, label, object);
        // The safe reader may stop short of the object's end, but a streamed read must use every
        // byte. For a 100-byte object, consuming 92 passes here and is reported in the streamed
        // case.
        sizeMatches = consumed <= byteSize;
        if (didSafeRead != nullptr)
            *didSafeRead = true;
    }
    else
    {
        if (m_Endianness != 0)
        {
            SwappedStreamedReader reader(flags, label);
            consumed = ReadThrough(reader, *m_Cacher, position, byteSize, [&] { object.SerializeStreamedReadSwapped(reader); });
        }
        else
        {
            StreamedReader reader(flags, label);
            reader.SetResourceImages(m_ResourceImages);
            consumed = ReadThrough(reader, *m_Cacher, position, byteSize, [&] { object.SerializeStreamedRead(reader); });
        }
        sizeMatches = consumed == byteSize;
    }
    // A mismatch is only logged: the object keeps what was read and the remaining steps still run.
    if (!sizeMatches)
        ReportSizeMismatch(object, consumed, byteSize);

    // The tree still belongs to the type entry, so the caller must not free it or use it after the
    // file is gone.
    if (storedTree != nullptr)
        *storedTree = type.typeTree;
    if (m_ReadFlags & kTransferBuiltinResources)
        object.SetHideFlags(kBuiltinResourceHideFlags);
}

uint64_t SerializedFile::ReadSafely(const TypeTree& storedTree, uint64_t position, uint32_t byteSize, uint32_t flags, MemoryLabel label, Object& object)
{
    SafeReader reader(storedTree.Root(), position, byteSize, flags, label);
    return ReadThrough(reader, *m_Cacher, position, byteSize, [&] { object.SerializeSafeRead(reader); });
}

void SerializedFile::CompareLayout(SerializedFileType& type, Object& object)
{
    if (type.typeTree == nullptr)
    {
        // Nothing can be compared, but leaving -1 would bring each later object of the type back
        // here. ReadObject also tests typeTree, so this 1 does not select the safe reader.
        type.layoutState = 1;
        return;
    }
    TypeTree current(kMemTypeTree);
    // The tree is generated from the object itself, so the object must already be of the type
    // being compared. It lives only for this comparison; just the result is kept.
    GenerateTypeTree(object, current, m_ReadFlags | kTransferGenerateCurrentTypeTree);
    type.layoutState = current.Root().IsEqual(type.typeTree->Root()) ? 0 : 1;
}

void SerializedFile::ReportSizeMismatch(Object& object, uint64_t bytesRead, uint32_t byteSize) const
{
    const TypeRecord* type = object.GetTypeRecord();
    core::string message;
    // Behaviours get their own message because their layout comes from a script, whose name helps
    // to find the cause. A type with a negative size, or none at all, is reported as unknown.
    if (type != nullptr && type->classID == kMonoBehaviourClassID)
    {
        core::string scriptName;
        const core::string behaviour = Scripting::GetScriptFullClassName(object, scriptName) ? Format("probably %s?", scriptName.c_str())
                                                                                            : core::string("script unknown or not yet loaded");
        // The counts are cast to match the %d specifiers, as bytesRead is 64 bits wide.
        message = Format("A script behaviour (%s) has a different serialization layout when loading. (Read %d bytes but expected %d bytes)\n"
                         "Did you #ifdef TARVO_EDITOR a section of your serialized properties in any of your scripts?",
            behaviour.c_str(), int32_t(bytesRead), int32_t(byteSize));
    }
    else if (type != nullptr && type->size >= 0)
        message = Format("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)", type->className, int32_t(bytesRead),
            int32_t(byteSize));
    else
        message = Format("Mismatched serialization in an unknown class. (Read %d bytes but expected %d bytes)", int32_t(bytesRead), int32_t(byteSize));
    ErrorString(message.c_str(), object.GetInstanceID());
}
