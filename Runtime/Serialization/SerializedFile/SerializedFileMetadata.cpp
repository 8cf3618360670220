/*
 * Turns a metadata block already held in memory into the tables of a SerializedFile, in one
 * forward pass with a cursor that the section readers share. Parse runs the sections in their
 * stored order, and the first one to return false ends the pass, leaving in the file whatever was
 * filled by then. Types come before objects because object entries are resolved against them; up
 * to version 16 that step may itself append types, and up to version 10 script types. Script
 * extraction for old behaviours and two of the error messages use the file's cacher, so it must be
 * set before parsing.
 */
#include "Runtime/Serialization/SerializedFile/SerializedFileMetadata.h"
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Objects/Types/TypeRecord.h"
#include "Runtime/Serialization/CacheReaders/FileCacherRead.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/SwapEndian.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"
#include "Runtime/Serialization/TypeTree/TypeTreeFormat.h"

namespace
{

// The smallest number of bytes each kind of entry takes in a version, so a
// count can be checked against the metadata left before it sizes a table.
size_t MinimumTypeEntrySize(int32_t version)
{
    // This has to be a lower bound, since too large a value would refuse valid files. The second
    // hash that some entries carry and the type tree are therefore left out. Version 17 gives 4 +
    // 1 + 2 + 16 = 23 bytes, version 12 just 4.
    return 4 + (version >= 16 ? 1 : 0) + (version >= 17 ? 2 : 0) + (version >= 13 ? 16 : 0);
}

size_t MinimumObjectEntrySize(int32_t version)
{
    // The 12 bytes are start, size and type. Alignment padding is not counted, as an entry may
    // need none. Version 15 gives 20 + 2 + 2 + 1 = 25, version 10 gives 16 + 2 + 2 = 20.
    size_t size = (version >= 14 ? 8 : 4) + 12;
    if (version < 16)
        size += 2;
    if (version < 11)
        size += 2;
    if (version >= 11 && version <= 16)
        size += 2;
    if (version == 15 || version == 16)
        size += 1;
    return size;
}

// An object entry from version 17 on: identifier, start, size and type.
const size_t kPackedObjectEntrySize = 20;

size_t MinimumScriptTypeEntrySize(int32_t version)
{
    // The file index takes 4 bytes and the identifier 8 or 4; padding between them is again not
    // counted.
    return version >= 14 ? 12 : 8;
}

size_t MinimumExternalEntrySize(int32_t version)
{
    // Each string counts as its terminator alone, the least it can take. The 20 bytes are the four
    // hash words and the type, so version 6 and later need at least 22.
    return (version >= 6 ? 1 : 0) + (version >= 5 ? 20 : 0) + 1;
}
}

// Only a pointer to the block is kept, so the metadata array must outlive the parser and must not
// be resized meanwhile. The byte order is taken here, so the file's endianness must be known
// before construction.
SerializedFileMetadataParser::SerializedFileMetadataParser(SerializedFile& file, const SerializedFileLayout& layout, const dynamic_array<uint8_t>& metadata)
    : m_File(file)
    , m_Layout(layout)
    , m_Data(metadata.data())
    , m_Size(metadata.size())
    , m_Position(0)
    , m_Swap(file.m_Endianness != 0)
    , m_StoredClassIDs(kMemSerialization)
    , m_TypeSeen(kMemSerialization)
{
}

template<class T>
void SerializedFileMetadataParser::Decode(T& value, size_t position) const
{
    // Strings and one-byte fields leave later values at odd positions, so the value is copied out
    // rather than read through a cast pointer.
    memcpy(&value, m_Data + position, sizeof(T));
    if (m_Swap)
        SwapEndianBytes(value);
}

template<class T>
bool SerializedFileMetadataParser::Read(T& value)
{
    // Comparing against the bytes left avoids adding to the cursor, which could wrap. A failed
    // read changes neither the value nor the cursor.
    if (m_Size - m_Position < sizeof(T))
        return false;
    Decode(value, m_Position);
    m_Position += sizeof(T);
    return true;
}

bool SerializedFileMetadataParser::Skip(size_t byteCount)
{
    if (m_Size - m_Position < byteCount)
        return false;
    m_Position += byteCount;
    return true;
}

bool SerializedFileMetadataParser::ReadString(core::string* text)
{
    // An empty block has no storage to search at all.
    if (m_Position >= m_Size)
        return false;
    // The search stops at the end of the block, so a string without a terminator fails instead of
    // running into other memory.
    const void* end = memchr(m_Data + m_Position, 0, m_Size - m_Position);
    if (end == nullptr)
        return false;
    const char* start = reinterpret_cast<const char*>(m_Data + m_Position);
    const size_t length = static_cast<const char*>(end) - start;
    if (text != nullptr)
        text->assign(start, length);
    // The terminator is consumed too, so an empty string still moves the cursor by one byte.
    m_Position += length + 1;
    return true;
}

bool SerializedFileMetadataParser::Align()
{
    // Alignment counts from the start of the metadata block, not of the file. At position 5 this
    // skips 3 bytes, at 8 none; it fails when the padding would pass the end of the block.
    return Skip(((m_Position + 3) & ~size_t(3)) - m_Position);
}

bool SerializedFileMetadataParser::ReadHash(uint32_t (&words)[4])
{
    // Each word is swapped on its own. A failure midway leaves the earlier words written, which is
    // harmless because callers give up the parse.
    for (uint32_t& word : words)
        if (!Read(word))
            return false;
    return true;
}

bool SerializedFileMetadataParser::CountFits(uint32_t count, size_t entrySize) const
{
    // The product needs 64 bits: a count of 268435456 with 20-byte entries is 5368709120, which
    // would wrap to 1073741824 in 32 bits. A count of zero fits even at the end of the block.
    return uint64_t(count) * entrySize <= m_Size - m_Position;
}

bool SerializedFileMetadataParser::Parse()
{
    // From version 5 on a final string is read and dropped. The cursor must then stand exactly at
    // the end, so leftover bytes make the file invalid. The script references are checked last
    // because they need the types, script types and externals complete.
    return ReadHeaderFields() && ReadTypes() && ReadObjects() && CheckEngineVersion() && ReadScriptTypes() && ReadExternals()
        && (m_Layout.version < 5 || ReadString(nullptr)) && m_Position == m_Size && CheckScriptReferences();
}

bool SerializedFileMetadataParser::ReadHeaderFields()
{
    const int32_t version = m_Layout.version;
    if (version >= 7 && !ReadString(&m_File.m_EngineVersion))
        return false;
    if (version >= 8)
    {
        if (!Read(m_File.m_TargetPlatform))
            return false;
        if (m_File.m_TargetPlatform != kSerializedFileTargetPlatform)
        {
            ErrorString(Format("The file can not be loaded because it was created for another build target that is not compatible with this platform.\n"
                               "Please make sure to build AssetBundles using the build target platform that it is used by.\n"
                               "File's Build target is: %d\n",
                m_File.m_TargetPlatform).c_str());
            return false;
        }
    }
    // Versions below 13 store no flag and always carry type trees.
    m_File.m_TypeTreesEnabled = true;
    if (version >= 13)
    {
        uint8_t enabled = 0;
        if (!Read(enabled))
            return false;
        m_File.m_TypeTreesEnabled = enabled != 0;
    }
    return true;
}

bool SerializedFileMetadataParser::ReadTypes()
{
    uint32_t count = 0;
    if (!Read(count) || !CountFits(count, MinimumTypeEntrySize(m_Layout.version)))
        return false;
    m_File.m_Types.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (!ReadTypeEntry(i))
            return false;
    return true;
}

bool SerializedFileMetadataParser::ReadTypeEntry(size_t index)
{
    const int32_t version = m_Layout.version;
    int32_t classID = 0;
    uint8_t variantFlag = 0;
    int16_t scriptTypeIndex = -1;
    if (!Read(classID) || (version >= 16 && !Read(variantFlag)) || (version >= 17 && !Read(scriptTypeIndex)))
        return false;
    // Before version 16 every negative ID stands for an entry without a class; from 16 on only -1
    // does.
    const bool noClass = classID == -1 || (version < 16 && classID < 0);
    SerializedFileType type = {};
    type.type = noClass ? nullptr : SerializedFile::TypeForClassID(classID);
    type.variantFlag = variantFlag != 0;
    type.checkLayout = true;
    type.scriptTypeIndex = scriptTypeIndex;
    type.layoutState = -1;
    if (version >= 13)
    {
        uint32_t scriptHash[4] = {};
        uint32_t typeHash[4] = {};
        // The script hash is stored only for entries without a class and for script behaviours.
        // For the others nothing is read and it stays zero, so the cursor must not move for it.
        if ((noClass || classID == kMonoBehaviourClassID) && !ReadHash(scriptHash))
            return false;
        if (!ReadHash(typeHash))
            return false;
        memcpy(&type.scriptHash, scriptHash, sizeof(scriptHash));
        memcpy(&type.typeHash, typeHash, sizeof(typeHash));
    }
    m_File.m_Types.push_back(type);
    // The raw ID is kept because type is null for all negative IDs, while objects still refer to
    // their entry by that ID. Positions match m_Types for the entries read here; types appended
    // later have no counterpart.
    if (version < 16)
        m_StoredClassIDs.push_back(classID);
    if (!m_File.m_TypeTreesEnabled)
        return true;
    // Owned by the entry from here on, so a failure below frees it with the file.
    TypeTree* tree = NewWithLabel<TypeTree>(kMemTypeTree, kMemTypeTree);
    m_File.m_Types[index].typeTree = tree;
    return tree != nullptr && ReadTypeTree(*tree, m_Data, m_Size, m_Position, version, m_Swap);
}

// The first entry is exempt from the order check, so it may have any identifier, negative ones
// included. This relies on the caller appending each object before placing the next.
bool SerializedFileMetadataParser::PlaceObject(const StoredObjectEntry& entry, int64_t& previousIdentifier, uint32_t& absoluteStart) const
{
    // The table is binary-searched: identifiers must rise strictly.
    if (!m_File.m_Objects.empty() && entry.identifier <= previousIdentifier)
        return false;
    previousIdentifier = entry.identifier;

    // Guards the 32-bit sum below. With a data offset of 4096, a start of 0xFFFFF800 exceeds the
    // limit 0xFFFFEFFF and is refused; added up it would wrap to 2048.
    if (entry.byteStart > UINT32_MAX - m_Layout.dataOffset)
        return false;
    absoluteStart = entry.byteStart + m_Layout.dataOffset;
    // An object may end exactly at the limit, and an empty one may start there. The first test
    // also keeps the end within 32 bits.
    return entry.byteSize <= UINT32_MAX - absoluteStart && uint64_t(absoluteStart) + entry.byteSize <= m_Layout.objectLimit;
}

bool SerializedFileMetadataParser::ReadObjects()
{
    const int32_t version = m_Layout.version;
    // Versions 7 to 13 have four bytes here that are not used.
    if (version >= 7 && version <= 13 && !Skip(4))
        return false;
    uint32_t count = 0;
    if (!Read(count) || !CountFits(count, MinimumObjectEntrySize(version)))
        return false;
    // Every type before 16 is a class ID matched against the type entries,
    // so objects need at least one entry to match.
    if (version < 16 && count != 0 && m_File.m_Types.empty())
        return false;
    m_File.m_Objects.reserve(count);
    int64_t previousIdentifier = 0;
    // One entry is reused for the whole loop: the fields a version stores are overwritten each
    // time, and those it lacks keep their defaults.
    StoredObjectEntry entry;
    if (version >= 17)
    {
        // Each entry is aligned, and entries of identifier, start, size and
        // type take 20 bytes each: after the first one's alignment they
        // stay aligned, and the whole table is measured once.
        if (count != 0 && (!Align() || !CountFits(count, kPackedObjectEntrySize)))
            return false;
        // Decode checks no bounds. The CountFits made after aligning covers every offset used
        // here, so it must stay in step with the entry size.
        for (uint32_t i = 0; i < count; ++i, m_Position += kPackedObjectEntrySize)
        {
            Decode(entry.identifier, m_Position);
            Decode(entry.byteStart, m_Position + 8);
            Decode(entry.byteSize, m_Position + 12);
            Decode(entry.type, m_Position + 16);
            // The stored type is the type entry's index.
            uint32_t absoluteStart = 0;
            if (!PlaceObject(entry, previousIdentifier, absoluteStart) || entry.type >= m_File.m_Types.size())
                return false;
            m_File.m_Objects.push_back(SerializedObjectRecord{ entry.identifier, absoluteStart, entry.byteSize, entry.type });
        }
        return true;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadObjectEntry(entry) || !AddObject(entry, previousIdentifier))
            return false;
    return true;
}

bool SerializedFileMetadataParser::ReadObjectEntry(StoredObjectEntry& entry)
{
    const int32_t version = m_Layout.version;
    if (version >= 14)
    {
        // The fields at the end of an entry can leave the cursor off a multiple of four: a version
        // 15 entry takes 25 bytes, so 3 bytes of padding precede the next.
        if (!Align() || !Read(entry.identifier))
            return false;
    }
    else
    {
        int32_t shortIdentifier = 0;
        if (!Read(shortIdentifier))
            return false;
        // Widening keeps the sign, so negative identifiers keep their order for the rising check.
        entry.identifier = shortIdentifier;
    }
    if (!Read(entry.byteStart) || !Read(entry.byteSize) || !Read(entry.type))
        return false;
    if (version < 16 && !Read(entry.classID))
        return false;
    if (version < 11 && !Skip(2))
        return false;
    if (version >= 11 && version <= 16 && !Read(entry.scriptTypeIndex))
        return false;
    if ((version == 15 || version == 16) && !Read(entry.variantFlag))
        return false;
    return true;
}

bool SerializedFileMetadataParser::AddObject(const StoredObjectEntry& entry, int64_t& previousIdentifier)
{
    const int32_t version = m_Layout.version;
    const uint32_t byteSize = entry.byteSize;
    const int16_t classID = entry.classID;
    int16_t scriptTypeIndex = entry.scriptTypeIndex;
    const uint8_t variantFlag = entry.variantFlag;
    uint32_t absoluteStart = 0;
    if (!PlaceObject(entry, previousIdentifier, absoluteStart))
        return false;

    uint32_t typeIndex = entry.type;
    if (version < 16)
    {
        // Below version 16 the stored type is a class ID. One that matches no entry falls back to
        // entry 0, which exists because ReadObjects refuses objects without types;
        // AssignObjectType then settles the class.
        const int32_t index = StoredTypeToIndex(static_cast<int32_t>(entry.type));
        typeIndex = index < 0 ? 0 : uint32_t(index);
    }
    // In version 16 the index comes straight from the file, so it is checked before it is used.
    if (typeIndex >= m_File.m_Types.size())
        return false;
    if (version < 16)
        AssignObjectType(typeIndex, classID, variantFlag != 0, scriptTypeIndex);
    if (version <= 16)
    {
        // Behaviours up to version 10 store no script index, so it is worked out from the object's
        // data and replaces the default -1 before the comparison below.
        if (version <= 10 && classID == kMonoBehaviourClassID && !ExtractScriptType(typeIndex, absoluteStart, byteSize, scriptTypeIndex))
            return false;
        // AssignObjectType may have appended a type, so the table is brought up to the same size,
        // with new slots unseen.
        if (m_TypeSeen.size() < m_File.m_Types.size())
            m_TypeSeen.resize_initialized(m_File.m_Types.size(), 0);
        SerializedFileType& fileType = m_File.m_Types[typeIndex];
        // The first object of a type gives the entry its variant flag and script index. Later ones
        // must agree on the flag, but a different script moves the object to another entry. With
        // scripts 0, 0 and 1 on one entry, the first sets it to 0, the second matches and the
        // third goes to the entry for script 1.
        if (!m_TypeSeen[typeIndex])
        {
            m_TypeSeen[typeIndex] = 1;
            fileType.variantFlag = variantFlag != 0;
            fileType.scriptTypeIndex = scriptTypeIndex;
        }
        else if (fileType.variantFlag != (variantFlag != 0))
        {
            ErrorString(Format("Invalid serialized file. File: \"%s\"", m_File.m_Cacher->GetPathName().c_str()).c_str());
            return false;
        }
        else if (fileType.scriptTypeIndex != scriptTypeIndex)
        {
            // The class ID is copied out first because FindOrAddType may grow m_Types and move its
            // elements, after which fileType must not be used.
            const int32_t ownClassID = fileType.type != nullptr ? fileType.type->classID : -1;
            typeIndex = uint32_t(m_File.FindOrAddType(ownClassID, variantFlag != 0, scriptTypeIndex, int32_t(typeIndex)));
            m_TypeSeen.resize_initialized(m_File.m_Types.size(), 0);
            // The entry was found or added by this very flag and script index, so it counts as
            // seen and the next object is compared with it.
            m_TypeSeen[typeIndex] = 1;
        }
    }
    m_File.m_Objects.push_back(SerializedObjectRecord{ entry.identifier, absoluteStart, byteSize, typeIndex });
    return true;
}

int32_t SerializedFileMetadataParser::StoredTypeToIndex(int32_t storedClassID) const
{
    // Searching from the back makes the last of several equal IDs win: with 1, 114, 114 stored,
    // 114 gives index 2.
    for (size_t i = m_StoredClassIDs.size(); i-- > 0;)
        if (m_StoredClassIDs[i] == storedClassID)
            return int32_t(i);
    return -1;
}

void SerializedFileMetadataParser::AssignObjectType(uint32_t& typeIndex, int32_t classID, bool variantFlag, int16_t scriptTypeIndex)
{
    SerializedFileType& fileType = m_File.m_Types[typeIndex];
    const TypeRecord* objectClass = classID < 0 ? nullptr : SerializedFile::TypeForClassID(classID);
    // An entry without a class takes the class of its object. Clearing checkLayout makes
    // ReadObject skip the comparison, so layoutState stays -1 and a type with a stored tree goes
    // through the safe reader.
    if (fileType.type == nullptr)
    {
        fileType.type = objectClass;
        fileType.checkLayout = false;
        return;
    }
    if (fileType.type->classID == classID)
        return;
    // The entry belongs to another class, so the object moves to one of its own. The call may move
    // the table, hence the fresh lookup by index afterwards.
    typeIndex = uint32_t(m_File.FindOrAddType(classID, variantFlag, scriptTypeIndex, int32_t(typeIndex)));
    m_File.m_Types[typeIndex].checkLayout = false;
}

// The script of an old behaviour is its "m_Script" reference, found by adding
// up the fixed sizes of the fields stored before it.
bool SerializedFileMetadataParser::ExtractScriptType(uint32_t typeIndex, uint32_t absoluteStart, uint32_t byteSize, int16_t& scriptTypeIndex)
{
    const TypeTree* tree = m_File.m_Types[typeIndex].typeTree;
    bool found = false;
    uint64_t offset = 0;
    if (tree != nullptr)
    {
        for (TypeTreeIterator field = tree->Root().Children(); !field.IsNull(); field = field.Next())
        {
            if (strcmp(field.Name(), "m_Script") == 0)
            {
                found = true;
                break;
            }
            const TypeTreeNode& node = field.GetNode();
            // A negative size means the field has no fixed length, so nothing after it can be
            // located and the search ends without a result.
            if (node.m_ByteSize < 0)
                break;
            offset += uint64_t(node.m_ByteSize);
            // Fields of 12 bytes and 1 aligned byte give 12, then 13 rounded to 16, where the next
            // field starts.
            if (node.m_MetaFlag & kMetaAlignBytes)
                offset = (offset + 3) & ~uint64_t(3);
        }
    }
    // Both words must lie inside the object's own data.
    if (!found || offset + 8 > byteSize)
    {
        ErrorString("Script extraction failure");
        return false;
    }
    int32_t words[2];
    // Object data lies outside the metadata block, so it is read through the cacher at a position
    // counted from the start of the containing file. Decode is bypassed, which is why the words
    // are swapped by hand.
    ReadCachedRange(*m_File.m_Cacher, words, uint64_t(m_File.m_FileStart) + absoluteStart + offset, sizeof(words));
    if (m_Swap)
    {
        SwapEndianBytes(words[0]);
        SwapEndianBytes(words[1]);
    }
    const SerializedScriptType script = { words[0], words[1] };
    dynamic_array<SerializedScriptType>& scripts = m_File.m_ScriptTypes;
    // Equal scripts share one entry, so behaviours with the same script get the same index and can
    // share a type.
    size_t index = 0;
    while (index < scripts.size() && (scripts[index].fileIndex != script.fileIndex || scripts[index].localIdentifier != script.localIdentifier))
        ++index;
    if (index == scripts.size())
    {
        // The index is stored in 16 bits with negative values reserved, so 32767 is the last one
        // that can be given out.
        if (index > size_t(INT16_MAX))
            return false;
        scripts.push_back(script);
    }
    scriptTypeIndex = int16_t(index);
    return true;
}

bool SerializedFileMetadataParser::CheckEngineVersion() const
{
    // Without type trees objects can only be read by the current layout, so the versions must
    // agree. Files with no objects, with trees, or opened as builtin resources are exempt.
    // Versions below 7 store no engine version but always have trees, so they return here.
    if (m_File.m_Objects.empty() || m_File.m_TypeTreesEnabled || (m_File.m_ReadFlags & kTransferBuiltinResources))
        return true;
    const core::string& stored = m_File.m_EngineVersion;
    const char* newline = strchr(stored.c_str(), '\n');
    // Without a newline the whole text must equal the engine's version. With one, the text before
    // it is ignored and the rest must be exactly "2".
    const bool matches = newline == nullptr ? strcmp(stored.c_str(), kEngineVersionString) == 0 : strcmp(newline + 1, "2") == 0;
    if (matches)
        return true;
    ErrorString(Format("Invalid serialized file version. File: \"%s\". Expected version: %s. Actual version: %s.",
        m_File.m_Cacher->GetPathName().c_str(), kEngineVersionString, stored.c_str()).c_str());
    return false;
}

bool SerializedFileMetadataParser::ReadScriptTypes()
{
    const int32_t version = m_Layout.version;
    // Up to version 10 the table was filled by ExtractScriptType while objects were read, and it
    // must not be resized here.
    if (version < 11)
        return true;
    uint32_t count = 0;
    if (!Read(count) || !CountFits(count, MinimumScriptTypeEntrySize(version)))
        return false;
    m_File.m_ScriptTypes.resize_uninitialized(count);
    for (SerializedScriptType& script : m_File.m_ScriptTypes)
    {
        if (!Read(script.fileIndex))
            return false;
        if (version >= 14)
        {
            // The padding sits between the two fields. A file index at position 5 ends at 9 and
            // the identifier starts at 12; the next entry starts at 20 and needs none.
            if (!Align() || !Read(script.localIdentifier))
                return false;
        }
        else
        {
            int32_t identifier = 0;
            if (!Read(identifier))
                return false;
            script.localIdentifier = identifier;
        }
    }
    return true;
}

bool SerializedFileMetadataParser::ReadExternals()
{
    const int32_t version = m_Layout.version;
    uint32_t count = 0;
    if (!Read(count) || !CountFits(count, MinimumExternalEntrySize(version)))
        return false;
    ExternalReferenceTable& externals = m_File.m_Externals;
    // New entries go after those already in the table, so the loop starts at the old size.
    const size_t first = externals.size();
    if (!externals.GrowTo(first + count))
        return false;
    for (size_t i = first; i < first + count; ++i)
    {
        ExternalFileReference& external = externals[i];
        // This string is read only to move past it; the one kept as the path comes last in the
        // entry.
        if (version >= 6 && !ReadString(nullptr))
            return false;
        if (version >= 5 && (!ReadHash(external.guid) || !Read(external.type)))
            return false;
        if (!ReadString(&external.pathName))
            return false;
    }
    return true;
}

// Every script type index must name a script type, and every script's file
// index this file or one of its externals.
bool SerializedFileMetadataParser::CheckScriptReferences() const
{
    const size_t scriptCount = m_File.m_ScriptTypes.size();
    // Only -1 means no script; other negative values are refused before the cast to size_t.
    for (const SerializedFileType& type : m_File.m_Types)
        if (type.scriptTypeIndex != -1 && (type.scriptTypeIndex < 0 || size_t(type.scriptTypeIndex) >= scriptCount))
            return false;
    // An index equal to the number of externals is valid, because 0 is this file and n is external
    // n - 1: with two externals, 0 to 2 pass.
    for (const SerializedScriptType& script : m_File.m_ScriptTypes)
        if (script.fileIndex < 0 || size_t(script.fileIndex) > m_File.m_Externals.size())
            return false;
    return true;
}
