/*
 * Builds a serialized file in memory from the added objects. WriteToBytes sorts them by local ID,
 * serializes each into one data block while a translator turns instance IDs into file and path
 * IDs, and collects the type, object, script and external tables. Only then is the metadata laid
 * out, since serializing can add externals, and header, metadata and data are placed by format
 * version. The header is big-endian in each case; the byte order option governs the metadata and
 * the serialized objects.
 */
#include "tools/SerializedFileWriter/SerializedFileWriter.h"
#include <algorithm>
#include <cstdint>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Files/FileContents.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Types/TypeRecord.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include "Runtime/Serialization/Transfer/ObjectBufferSerialization.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTreeGenerator.h"
#include "tools/SerializedFileWriter/ObjectDataByteSwap.h"
#include "tools/SerializedFileWriter/SerializedFileMetadataWriter.h"
#include "tools/SerializedFileWriter/TypeTreeHash.h"

namespace
{
// Four 32-bit words, then the byte order flag at offset 16 and three zero bytes.
const uint32_t kHeaderSize = 20;
const uint32_t kObjectAlignment = 16;
// Below version 9 the object data follows the header, positions counted from
// the file start.
const uint32_t kOldFormatDataStart = 32;
// Sizes and offsets are stored in 32 bits, which sets this limit.
const uint64_t kMaxFileSize = 0xFFFFFFFFull;

class WriterReferenceTranslator : public ReferenceTranslator
{
public:
    explicit WriterReferenceTranslator(SerializedFileWriter& writer) : m_Writer(writer) {}

    FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t instanceID) override
    {
        FileIDAndPathID reference = { 0, 0 };
        // A reference that is neither to an object in this file nor to a registered foreign one is
        // written as the pair 0, 0.
        if (!m_Writer.TranslateReference(instanceID, reference.m_FileID, reference.m_PathID))
            reference = { 0, 0 };
        return reference;
    }

    // The writer reads nothing.
    int32_t FileIDAndPathIDToInstanceID(int32_t, int64_t) override { return 0; }

private:
    SerializedFileWriter& m_Writer;
};

// Installs the writer's translator for one scope.
class ScopedReferenceTranslator
{
public:
    explicit ScopedReferenceTranslator(ReferenceTranslator& translator) : m_Previous(GetReferenceTranslator())
    {
        SetReferenceTranslator(&translator);
    }
    // Restores the previous translator however the scope is left, so the global one never refers
    // to a writer's local that is gone.
    ~ScopedReferenceTranslator() { SetReferenceTranslator(m_Previous); }

private:
    ReferenceTranslator* m_Previous;
};

// The current layouts of the objects written, generated once per class,
// or once per object for a class whose objects have layouts of their own
// (script components: their script's fields).
class GeneratedTrees
{
public:
    // There is at most one tree per object, so reserving that many keeps the references handed out
    // by For, and the pointers to them in the type table, valid while more trees are added.
    explicit GeneratedTrees(size_t maxCount) { m_Trees.reserve(maxCount); }

    const TypeTree& For(Object& object)
    {
        const bool ownLayout = object.HasInstanceTypeTree();
        // Objects with their own layout skip the search and are stored under a marker in place of
        // their class. A later object of the same class therefore does not pick up their tree, and
        // both arrays keep matching indices.
        const int32_t classID = ownLayout ? kOwnLayout : object.GetTypeRecord()->classID;
        for (size_t i = 0; i < m_ClassIDs.size() && !ownLayout; ++i)
            if (m_ClassIDs[i] == classID)
                return m_Trees[i];
        m_ClassIDs.push_back(classID);
        m_Trees.emplace_back(kMemTypeTree);
        // The flags the reader generates the current tree with.
        GenerateTypeTree(object, m_Trees.back(), kTransferFromSerializedFile | kTransferGenerateCurrentTypeTree);
        return m_Trees.back();
    }

private:
    static constexpr int32_t kOwnLayout = INT32_MIN;

    dynamic_array<int32_t> m_ClassIDs{ kMemSerialization };
    std::vector<TypeTree, stl_allocator<TypeTree, kMemSerialization>> m_Trees;  // reserved: never moves
};

void AppendBytes(dynamic_array<uint8_t>& bytes, const uint8_t* data, size_t size)
{
    // The resize may move the buffer, so the source must not lie inside it.
    const size_t start = bytes.size();
    bytes.resize_uninitialized(start + size);
    if (size != 0)
        memcpy(bytes.data() + start, data, size);
}

void PadTo(dynamic_array<uint8_t>& bytes, size_t alignment)
{
    while (bytes.size() % alignment != 0)
        bytes.push_back(0);
}

// Shifts give the same bytes on any host: 17 becomes 0, 0, 0, 17.
void WriteBigEndianWord(uint8_t* destination, uint32_t value)
{
    destination[0] = uint8_t(value >> 24);
    destination[1] = uint8_t(value >> 16);
    destination[2] = uint8_t(value >> 8);
    destination[3] = uint8_t(value);
}

// Objects of one type share a type entry; the fields that tell types apart
// grow with the format version.
// What entries without an object or a stored tree store: a root without
// fields, its names present for the forms that write them out.
void MakeEmptyStoredTree(TypeTree& tree)
{
    tree.m_Nodes[0].m_TypeNameOffset = tree.InternString("");
    tree.m_Nodes[0].m_FieldNameOffset = tree.InternString("Base");
}

// Returns the index of the entry with the same key, or of a new one at the end. The key is the
// class alone below 16, class and variant at 16, and also the script index at 17: two objects of
// one class that differ only in variant share an entry at 15 but get two at 16. The first object
// with a key supplies the tree and the hash for those that follow.
uint32_t FindOrAddType(MetadataTables& tables, const MetadataObjectEntry& object, const TypeTree* tree, int32_t version, bool zeroHash)
{
    for (size_t i = 0; i < tables.types.size(); ++i)
    {
        const MetadataTypeEntry& type = tables.types[i];
        if (type.classID == object.classID && (version < 16 || type.variant == object.variant)
            && (version < 17 || type.scriptTypeIndex == object.scriptTypeIndex))
            return uint32_t(i);
    }
    MetadataTypeEntry type = { object.classID, object.variant, object.scriptTypeIndex, tree, { 0, 0, 0, 0 } };
    if (!zeroHash)
        ComputeTypeTreeHash(*tree, type.typeHash);
    tables.types.push_back(type);
    return uint32_t(tables.types.size() - 1);
}
}

SerializedFileWriter::SerializedFileWriter(const SerializedFileWriterOptions& options)
    : m_Options(options)
{
}

SerializedFileWriter::~SerializedFileWriter() = default;

// Only the object's address is kept, so it must outlive the writing.
void SerializedFileWriter::AddObject(Object& object, int64_t localID)
{
    SerializedFileWriterObject entry;
    entry.localID = localID;
    entry.object = &object;
    AddObject(entry);
}

void SerializedFileWriter::AddObject(const SerializedFileWriterObject& entry)
{
    m_Objects.push_back(entry);
    // The class of a live object replaces whatever the entry said; an entry without an object
    // keeps the class given by the caller.
    if (entry.object != nullptr)
        m_Objects.back().classID = entry.object->GetTypeRecord()->classID;
}

void SerializedFileWriter::AddForeignObject(int32_t instanceID, const SerializedFileWriterExternal& file, int64_t localID)
{
    m_ForeignObjects.push_back(ForeignObject{ instanceID, file, localID });
}

// Files are told apart by path name alone, so a second one with a known path gets the first one's
// index and its other fields are dropped. Indices start at 1 because file ID 0 means the file
// being written.
int32_t SerializedFileWriter::AddExternal(const SerializedFileWriterExternal& file)
{
    for (size_t i = 0; i < m_Externals.size(); ++i)
        if (m_Externals[i].pathName == file.pathName)
            return int32_t(i + 1);
    m_Externals.push_back(file);
    return int32_t(m_Externals.size());
}

// Returns an index from 0 without looking for duplicates: adding the same script twice gives two
// entries.
int16_t SerializedFileWriter::AddScriptType(int32_t fileIndex, int64_t localID)
{
    m_ScriptTypes.push_back(ScriptType{ fileIndex, localID });
    return int16_t(m_ScriptTypes.size() - 1);
}

void SerializedFileWriter::CollectLocalReferences()
{
    m_LocalReferences.clear();
    for (const SerializedFileWriterObject& entry : m_Objects)
        if (entry.object != nullptr)
            m_LocalReferences.push_back(LocalReference{ entry.object->GetInstanceID(), entry.localID });
    // TranslateReference does a binary search here, which needs this order.
    std::sort(m_LocalReferences.begin(), m_LocalReferences.end(),
        [](const LocalReference& a, const LocalReference& b) { return a.instanceID < b.instanceID; });
}

bool SerializedFileWriter::TranslateReference(int32_t instanceID, int32_t& fileID, int64_t& localID)
{
    if (instanceID == 0)
        return false;
    const LocalReference* local = std::lower_bound(m_LocalReferences.begin(), m_LocalReferences.end(), instanceID,
        [](const LocalReference& entry, int32_t id) { return entry.instanceID < id; });
    // lower_bound gives the first ID that is not smaller, which may be another object's: with IDs
    // 4 and 9, a search for 6 lands on 9.
    if (local != m_LocalReferences.end() && local->instanceID == instanceID)
    {
        fileID = 0;
        localID = local->localID;
        return true;
    }
    for (const ForeignObject& foreign : m_ForeignObjects)
    {
        if (foreign.instanceID == instanceID)
        {
            // The foreign file enters the external table only when something refers to it, so
            // registered files nobody uses are not listed.
            fileID = AddExternal(foreign.file);
            localID = foreign.localID;
            return true;
        }
    }
    return false;
}

// Fills bytes only after the last check has passed, so a failure leaves them as they were. The
// layout is reset earlier and may be partly filled when false is returned.
bool SerializedFileWriter::WriteToBytes(dynamic_array<uint8_t>& bytes, SerializedFileWriterLayout* layoutOut)
{
    const int32_t version = m_Options.formatVersion;
    if (version < 2 || version > 17)
    {
        ErrorString(Format("Cannot write serialized file format version %d.", version).c_str());
        return false;
    }
    // Below 16 object entries also carry the class as 16 bits: a larger
    // identifier would name another class.
    for (const SerializedFileWriterObject& entry : m_Objects)
    {
        if (version < 16 && (entry.classID < INT16_MIN || entry.classID > INT16_MAX))
        {
            ErrorString(Format("Class ID %d cannot be written in serialized file format version %d.", entry.classID, version).c_str());
            return false;
        }
    }
    SerializedFileWriterLayout localLayout;
    SerializedFileWriterLayout& layout = layoutOut != nullptr ? *layoutOut : localLayout;
    layout = SerializedFileWriterLayout();

    // Table order is ascending local ID.
    dynamic_array<uint32_t> order(kMemTempAlloc);
    for (uint32_t i = 0; i < m_Objects.size(); ++i)
        order.push_back(i);
    // Only indices are sorted; the stable sort keeps objects with equal local IDs in the order
    // they were added. The layout's object lists follow this order, not that of the AddObject
    // calls.
    std::stable_sort(order.begin(), order.end(),
        [this](uint32_t a, uint32_t b) { return m_Objects[a].localID < m_Objects[b].localID; });

    // Added to each stored start: an object 16 bytes into the data is stored as 48 below version 9
    // and as 16 from there on.
    const uint32_t dataStart = version >= 9 ? 0 : kOldFormatDataStart;
    MetadataTables tables;
    dynamic_array<uint8_t> data(kMemSerialization);
    dynamic_array<uint8_t> objectBytes(kMemSerialization);
    // Type entries point into these trees and into the empty one, so they have to live until the
    // metadata is written, well past the loop.
    GeneratedTrees generated(m_Objects.size());
    TypeTree emptyTree(kMemTempAlloc);
    MakeEmptyStoredTree(emptyTree);
    bool written = true;
    // Has to come before the first object is serialized, as references to objects later in the
    // order must resolve too.
    CollectLocalReferences();
    {
        WriterReferenceTranslator translator(*this);
        ScopedReferenceTranslator installed(translator);
        for (uint32_t index : order)
        {
            const SerializedFileWriterObject& entry = m_Objects[index];
            const TypeTree* current = entry.object != nullptr ? &generated.For(*entry.object) : nullptr;
            // Padding goes in before the start is taken, so it belongs to no object's size. The
            // data itself begins at a multiple of 16 in the file, so the objects are aligned there
            // as well.
            PadTo(data, kObjectAlignment);
            const size_t start = data.size();
            // Raw bytes win over the object and are copied as they are; they are not swapped for a
            // big-endian file.
            if (entry.rawData != nullptr)
                AppendBytes(data, entry.rawData, entry.rawDataSize);
            else if (entry.object != nullptr)
            {
                WriteObjectToBuffer(*entry.object, objectBytes, kTransferReadWriteFromSerializedFile);
                AppendBytes(data, objectBytes.data(), objectBytes.size());
                // The swap follows the current tree, even if another is to be stored, because the
                // bytes were just written in the current layout.
                if (m_Options.bigEndian && !SwapObjectDataToBigEndian(*current, data.data() + start, objectBytes.size()))
                {
                    ErrorString("The object's data does not follow its type tree; it cannot be byte-swapped.", entry.object->GetInstanceID());
                    // The loop goes on, so each object that fails is reported before the function
                    // gives up.
                    written = false;
                }
            }
            MetadataObjectEntry object = { entry.localID, uint32_t(dataStart + start), uint32_t(data.size() - start), 0,
                entry.classID, entry.scriptTypeIndex, entry.variant };
            const TypeTree* stored = entry.storedTree != nullptr ? entry.storedTree : current != nullptr ? current : &emptyTree;
            object.typeIndex = FindOrAddType(tables, object, stored, version, m_Options.zeroTypeHash);
            tables.objects.push_back(object);
        }
    }
    m_LocalReferences.clear();
    if (!written)
        return false;
    for (const ScriptType& script : m_ScriptTypes)
        tables.scriptTypes.push_back(MetadataScriptType{ script.fileIndex, script.localID });
    // Taken after the loop, because translating references may have added externals and moved the
    // array.
    tables.externals = m_Externals.data();
    tables.externalCount = m_Externals.size();

    dynamic_array<uint8_t> metadata(kMemSerialization);
    if (version < 9)
        metadata.push_back(m_Options.bigEndian ? 1 : 0);
    // Below version 9 the byte order flag comes first and makes this 1. The fields get a buffer of
    // their own so that their positions and alignment do not count that byte.
    const uint32_t metadataProper = uint32_t(metadata.size());
    dynamic_array<uint8_t> fields(kMemSerialization);
    WriteSerializedFileMetadata(m_Options, tables, fields, layout);
    AppendBytes(metadata, fields.data(), fields.size());

    // Versions 9 and above: header, metadata, data; below: header, data, metadata.
    const uint64_t metadataStart = version >= 9 ? kHeaderSize : uint64_t(kOldFormatDataStart) + data.size();
    // Rounds up to the next multiple of 16: with 50 bytes of metadata, 20 + 50 = 70 gives a data
    // offset of 80. Below 9 the metadata comes last instead: 40 bytes of data put it at 32 + 40 =
    // 72.
    const uint64_t dataOffset = version >= 9 ? (kHeaderSize + metadata.size() + kObjectAlignment - 1) / kObjectAlignment * kObjectAlignment : kOldFormatDataStart;
    const uint64_t fileSize = version >= 9 ? dataOffset + data.size() : metadataStart + metadata.size();
    // The sum is made in 64 bits so that it cannot wrap before this test. Object starts cast to 32
    // bits above may have wrapped for larger data, but such a file is turned down here.
    if (fileSize > kMaxFileSize)
    {
        ErrorString("A serialized file cannot be larger than 4 GiB.");
        return false;
    }

    bytes.clear();
    // The zero fill also supplies the rest of the header and the gap before the data.
    bytes.resize_initialized(size_t(fileSize), 0);
    WriteBigEndianWord(bytes.data(), uint32_t(metadata.size()));
    WriteBigEndianWord(bytes.data() + 4, uint32_t(fileSize));
    WriteBigEndianWord(bytes.data() + 8, uint32_t(version));
    WriteBigEndianWord(bytes.data() + 12, version >= 9 ? uint32_t(dataOffset) : 0);
    bytes[16] = m_Options.bigEndian ? 1 : 0;
    memcpy(bytes.data() + metadataStart, metadata.data(), metadata.size());
    if (!data.empty())
        memcpy(bytes.data() + dataOffset, data.data(), data.size());

    layout.metadataStart = uint32_t(metadataStart);
    layout.metadataSize = uint32_t(metadata.size());
    // Adds to the positions in place, so it must run once per layout. In the version 8 case with
    // metadata at 72, the offset is 73 and a field at position 6 ends up at 79.
    MoveMetadataPositions(layout, uint32_t(metadataStart) + metadataProper);
    layout.dataOffset = version >= 9 ? uint32_t(dataOffset) : 0;
    // Below version 9 the stored starts already count from the file start, so nothing is added.
    const uint32_t objectBase = version >= 9 ? uint32_t(dataOffset) : 0;
    for (const MetadataObjectEntry& object : tables.objects)
        layout.objectData.push_back(objectBase + object.byteStart);
    layout.fileSize = uint32_t(fileSize);
    return true;
}

bool SerializedFileWriter::WriteToFile(const core::string& path, SerializedFileWriterLayout* layout)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    // WriteToBytes has already reported its error, and no file is touched in that case.
    if (!WriteToBytes(bytes, layout))
        return false;
    if (WriteBytesToFile(bytes.data(), bytes.size(), path))
        return true;
    ErrorString(Format("Could not write the serialized file \"%s\".", path.c_str()).c_str());
    return false;
}
