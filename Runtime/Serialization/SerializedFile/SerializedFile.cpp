/*
 * Opens a serialized file and answers questions about the objects in it. Open sets up the cacher
 * and the readable range, then ReadHeader checks the header, loads the metadata block and has the
 * parser fill the tables. RunClassReplacement then points some objects at other types. Lookups go
 * from a local identifier to its object record and on through typeIndex into m_Types, so entries
 * there are appended and not reordered. The file is reference counted, and the last Release
 * destroys it.
 */
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/CacheReaders/CachedReader.h"
#include "Runtime/Serialization/CacheReaders/FileCacherRead.h"
#include "Runtime/Serialization/CacheReaders/ResourceImage.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileMetadata.h"
#include "Runtime/Serialization/Transfer/TransferFlags.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

namespace
{
const size_t kHeaderSize = 20;
// The header keeps its sizes and offsets in 32-bit words, which cannot describe a longer file.
const uint64_t kMaximumFileSize = 0xFFFFFFFFu;
const int32_t kDefaultResourcesScriptClassID = 218;
const int64_t kDefaultResourcesScriptIdentifier = 12000;

uint32_t ReadBigEndianWord(const uint8_t* bytes)
{
    // The casts come before the shifts because a uint8_t promotes to signed int, where shifting
    // 0x80 by 24 would reach the sign bit. Bytes 0, 0, 1, 0 give 256.
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// Stored class IDs whose objects are read as another class.
int32_t ReplacementClassID(int32_t classID)
{
    // No result is itself a case here, so one pass over the objects is enough. -1 means the class
    // stays as it is.
    switch (classID)
    {
        case 241: return 240;
        case 243: return 273;
        case 245: return 272;
        case 1011:
        case 1012: return 319;
        case 1046:
        case 1052:
        case 1053:
        case 1054: return 1055;
        default: return -1;
    }
}

bool IsDefaultResources(const ExternalFileReference& external)
{
    static const uint32_t kDefaultResourcesGUID[4] = { 0, 0, 14, 0 };
    // Either mark is enough, so an external with another path still matches by its GUID.
    return external.pathName == "library/tarvo default resources" || memcmp(external.guid, kDefaultResourcesGUID, sizeof(kDefaultResourcesGUID)) == 0;
}

int32_t ClassIDOf(const SerializedFileType& type)
{
    // -1 mirrors TypeForClassID, which turns -1 back into a null record.
    return type.type != nullptr ? type.type->classID : -1;
}

// Whether objects of the type may be read as another class.
bool MayReplaceClass(const SerializedFileType& type)
{
    const int32_t classID = ClassIDOf(type);
    // For script objects the class alone does not decide. A type with a script only may qualify,
    // and RunClassReplacement then looks at which script it is.
    return classID == kMonoBehaviourClassID ? type.scriptTypeIndex >= 0 : ReplacementClassID(classID) != -1;
}

bool IsZero(const Hash128& hash)
{
    return hash.u64[0] == 0 && hash.u64[1] == 0;
}
}

SerializedFile* CreateSerializedFile(MemoryLabel label)
{
    // The object itself always comes from kMemSerialization, the label Release frees it with. The
    // label passed in serves its tables.
    return NewWithLabel<SerializedFile>(kMemSerialization, label);
}

SerializedFile::SerializedFile(MemoryLabel label)
    : m_Types(label)
    , m_Label(label)
    , m_ObjectLabel(kMemBaseObject)
    , m_FileStart(0)
    , m_ReadableLength(0)
    , m_Objects(label)
    , m_Endianness(0)
    , m_ReadFlags(0)
    , m_TypeTreesEnabled(false)
    , m_TargetPlatform(-2)
    , m_ScriptTypes(label)
    , m_Externals(label)
    , m_Cacher(nullptr)
    , m_ResourceImages{ nullptr, nullptr, nullptr }
    , m_ReferenceCount(1)
{
}

SerializedFile::~SerializedFile()
{
    DeleteWithLabel(m_Cacher, kMemFile);
    ReleaseResourceImages();
    // Each entry owns its tree through a plain pointer, so two entries must never share one or it
    // would be deleted twice.
    for (SerializedFileType& type : m_Types)
        DeleteWithLabel(type.typeTree, kMemTypeTree);
}

void SerializedFile::ReleaseResourceImages()
{
    for (ResourceImage*& image : m_ResourceImages)
    {
        DeleteWithLabel(image, kMemResource);
        // The reference in the loop makes this clear the member itself, so the destructor can call
        // the method again after an earlier release.
        image = nullptr;
    }
}

void SerializedFile::Release()
{
    // fetch_sub returns the count before the decrement, so 1 marks the last holder. The
    // acquire-release order makes the other holders' writes visible before the destructor runs.
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    this->~SerializedFile();
    FreeWithLabel(this, kMemSerialization);
}

SerializedFileOpenResult SerializedFile::Open(const core::string& path, SerializedFileResourceImages* resourceImages, uint64_t cacheSize,
    uint32_t options, uint32_t fileStart, int64_t length)
{
    // Taken over before any check, so the file owns the images even when Open fails, and its
    // destructor deletes them.
    if (resourceImages != nullptr)
        for (int i = 0; i < kSerializedFileResourceImageCount; ++i)
            m_ResourceImages[i] = (*resourceImages)[i];
    // The cache size must be a non-zero multiple of 4. A file that already has a cacher cannot be
    // opened again, even if the first attempt failed later on.
    if (cacheSize == 0 || cacheSize % 4 != 0 || m_Cacher != nullptr)
        return kSerializedFileInvalid;
    m_FileStart = fileStart;
    m_Cacher = NewWithLabel<FileCacherRead>(kMemFile, path, cacheSize);
    if (m_Cacher == nullptr)
        return kSerializedFileInvalid;
    const uint64_t fileLength = m_Cacher->GetFileLength();
    // Measures the whole file, even when only a part of it from fileStart is to be read.
    if (fileLength > kMaximumFileSize)
    {
        ErrorString(Format("Serialized file size of %s (%llu bytes) exceeds maximum. File name: %s.  Serialized files over %s (%llu bytes) cannot be "
                           "loaded by the player.  Some likely ways to reduce this are utilizing asset bundles, re-balancing asset locations, or "
                           "limiting their serialized size e.g. limiting the maximum texture sizes.",
            FormatBytes(int64_t(fileLength)).c_str(), (unsigned long long)fileLength, path.c_str(), FormatBytes(int64_t(kMaximumFileSize)).c_str(),
            (unsigned long long)kMaximumFileSize).c_str());
        return kSerializedFileTooLarge;
    }
    // The readable length counts from the file start and never reaches past
    // the end of what is stored.
    if (fileStart > fileLength)
        return kSerializedFileInvalid;
    const uint64_t available = fileLength - fileStart;
    // A negative length means everything up to the end. With 1000 bytes stored, a start of 200 and
    // a length of 900, the result is 800.
    m_ReadableLength = length < 0 || uint64_t(length) > available ? available : uint64_t(length);
    m_ReadFlags = options | kTransferFromSerializedFile;
    // Only a starting value: ReadHeader replaces it with the byte order stored in the file.
    m_Endianness = (options & kTransferSwapEndianess) ? 1 : 0;
    return ReadHeader();
}

SerializedFileOpenResult SerializedFile::ReadHeader()
{
    if (m_ReadableLength < kHeaderSize)
        return kSerializedFileInvalid;
    uint8_t header[kHeaderSize];
    ReadCachedRange(*m_Cacher, header, m_FileStart, kHeaderSize);
    // The header words are big-endian in every file. The byte order flag is read later and does
    // not apply to them.
    const uint32_t metadataSize = ReadBigEndianWord(header);
    const uint32_t fileSize = ReadBigEndianWord(header + 4);
    const uint32_t version = ReadBigEndianWord(header + 8);
    const uint32_t dataOffset = ReadBigEndianWord(header + 12);
    // Version 0 has no defined layout at all.
    if (metadataSize == 0xFFFFFFFFu || version <= 1)
        return kSerializedFileInvalid;
    // Comes before the sizes are compared, so a newer file is reported as too new and not as
    // invalid.
    if (version > uint32_t(kCurrentSerializedFileVersion))
        return kSerializedFileVersionTooNew;
    if (fileSize > m_ReadableLength)
        return kSerializedFileInvalid;

    SerializedFileLayout layout = { int32_t(version), 0, 0 };
    uint64_t metadataStart;
    uint64_t metadataLength;
    if (version >= 9)
    {
        // From version 9 on the metadata follows the header directly. The sum is done in 64 bits,
        // since 20 + 0xFFFFFFF0 would wrap to 4 in 32 bits and pass the test.
        if (dataOffset > fileSize || fileSize == 0 || fileSize == 0xFFFFFFFFu || kHeaderSize + uint64_t(metadataSize) > fileSize)
            return kSerializedFileInvalid;
        m_Endianness = header[16];
        metadataStart = kHeaderSize;
        metadataLength = metadataSize;
        layout.dataOffset = dataOffset;
        layout.objectLimit = fileSize;
    }
    else
    {
        if (metadataSize == 0 || metadataSize > fileSize)
            return kSerializedFileInvalid;
        // Older files end with the metadata block, whose first byte is the byte order. With a file
        // size of 1000 and a metadata size of 101, that byte is at 899, the metadata fills 900 to
        // 999, and the object limit is 899.
        const uint64_t blockStart = fileSize - metadataSize;
        ReadCachedRange(*m_Cacher, &m_Endianness, m_FileStart + blockStart, 1);
        metadataStart = blockStart + 1;
        metadataLength = metadataSize - 1;
        layout.objectLimit = blockStart;
    }
    if (m_Endianness >= 2)
        return kSerializedFileInvalid;

    dynamic_array<uint8_t> metadata(m_Label);
    metadata.resize_uninitialized(metadataLength);
    // Checked after the resize, so a buffer that did not reach the wanted size ends the open here
    // instead of being overrun by the read below.
    if (metadata.size() != metadataLength)
        return kSerializedFileInvalid;
    // Through a cursor, so the whole blocks inside come in one direct read
    // rather than block by block; the range lies within the file (checked
    // above), so the cursor's bounds never fail here. An empty block has no
    // buffer to read into; the parser refuses it.
    if (metadataLength != 0)
    {
        CachedReader cursor;
        cursor.InitRead(*m_Cacher, m_FileStart + metadataStart, metadataLength);
        cursor.Read(metadata.data(), metadataLength);
        cursor.End();
    }
    SerializedFileMetadataParser parser(*this, layout, metadata);
    if (!parser.Parse())
        return kSerializedFileInvalid;
    // Has to follow the parser, as it works on the object, type, script and external tables.
    RunClassReplacement();
    return kSerializedFileOpened;
}

void SerializedFile::RunClassReplacement()
{
    // Most files hold no such type: then no object needs a look.
    bool mayReplace = false;
    for (const SerializedFileType& type : m_Types)
        mayReplace = mayReplace || MayReplaceClass(type);
    if (!mayReplace)
        return;
    for (SerializedObjectRecord& object : m_Objects)
    {
        const SerializedFileType& type = m_Types[object.typeIndex];
        const int32_t classID = ClassIDOf(type);
        // Copied out, like the class ID, because FindOrAddType may append to m_Types and move its
        // entries, which would leave the reference dangling.
        const bool variantFlag = type.variantFlag;
        if (classID == kMonoBehaviourClassID)
        {
            if (type.scriptTypeIndex < 0)
                continue;
            // Its fileIndex counts externals from 1, so 3 names m_Externals[2], and 0 or less
            // names none of them.
            const SerializedScriptType& script = m_ScriptTypes[type.scriptTypeIndex];
            // File indices were checked against the externals when opening.
            if (script.fileIndex > 0 && script.localIdentifier == kDefaultResourcesScriptIdentifier && IsDefaultResources(m_Externals[script.fileIndex - 1]))
                object.typeIndex = uint32_t(FindOrAddType(kDefaultResourcesScriptClassID, variantFlag, -1, int32_t(object.typeIndex)));
            continue;
        }
        const int32_t replacement = ReplacementClassID(classID);
        if (replacement != -1)
            object.typeIndex = uint32_t(FindOrAddType(replacement, variantFlag, -1, int32_t(object.typeIndex)));
    }
}

const TypeRecord* SerializedFile::TypeForClassID(int32_t classID)
{
    if (classID == -1)
        return nullptr;
    TypeRegistry& registry = GetTypeRegistry();
    const TypeRecord* type = registry.FindTypeByClassID(classID);
    return type != nullptr ? type : registry.GetOrCreateTypeForClassID(classID);
}

// Returns the index of a type with the given class. Existing entries are searched only without a
// template or when the template already has that class. Otherwise a new entry is appended that
// carries the template's hash and tree, because the object's bytes keep their stored layout: 1011
// and 1012 both become 319, but each with the layout it was written in.
int32_t SerializedFile::FindOrAddType(int32_t classID, bool variantFlag, int16_t scriptTypeIndex, int32_t templateIndex)
{
    const bool hasTemplate = templateIndex >= 0 && size_t(templateIndex) < m_Types.size();
    if (!hasTemplate || ClassIDOf(m_Types[templateIndex]) == classID)
    {
        for (size_t i = 0; i < m_Types.size(); ++i)
        {
            const SerializedFileType& type = m_Types[i];
            if (ClassIDOf(type) == classID && type.variantFlag == variantFlag && type.scriptTypeIndex == scriptTypeIndex)
                return int32_t(i);
        }
    }
    SerializedFileType added = {};
    added.type = TypeForClassID(classID);
    added.variantFlag = variantFlag;
    added.checkLayout = true;
    added.scriptTypeIndex = scriptTypeIndex;
    added.layoutState = -1;
    // A template with a zero hash passes on neither hash nor tree.
    if (hasTemplate && !IsZero(m_Types[templateIndex].typeHash))
    {
        const SerializedFileType& model = m_Types[templateIndex];
        added.typeHash = model.typeHash;
        if (model.typeTree != nullptr)
        {
            // A deep copy, since each entry deletes its own tree. If the allocation fails, the
            // entry keeps the hash and has no tree.
            added.typeTree = NewWithLabel<TypeTree>(kMemTypeTree, kMemTypeTree);
            if (added.typeTree != nullptr)
            {
                added.typeTree->m_Nodes = model.typeTree->m_Nodes;
                added.typeTree->m_StringBuffer = model.typeTree->m_StringBuffer;
                added.typeTree->m_ByteOffsets = model.typeTree->m_ByteOffsets;
            }
        }
    }
    // The model reference above points into this same array and must not be used after the append.
    m_Types.push_back(added);
    return int32_t(m_Types.size() - 1);
}

const SerializedObjectRecord* SerializedFile::FindObject(int64_t localIdentifier) const
{
    // Identifiers rise strictly, so in the common table of consecutive
    // identifiers each one sits at its distance from the first.
    if (m_Objects.empty())
        return nullptr;
    // Unsigned arithmetic makes an identifier below the first wrap to a huge offset, which fails
    // the bounds test. For identifiers 1, 2, 9, looking up 2 hits at offset 1, while 9 gives
    // offset 8 and goes on to the search below.
    const uint64_t offset = uint64_t(localIdentifier) - uint64_t(m_Objects[0].localIdentifier);
    if (offset < m_Objects.size() && m_Objects[offset].localIdentifier == localIdentifier)
        return &m_Objects[offset];
    // Narrows down to the first identifier not less than the wanted one. For 9 in 1, 2, 9 the
    // middle is 1, then 2, and low ends at 2.
    size_t low = 0;
    size_t high = m_Objects.size();
    while (low < high)
    {
        const size_t middle = low + (high - low) / 2;
        if (m_Objects[middle].localIdentifier < localIdentifier)
            low = middle + 1;
        else
            high = middle;
    }
    return low < m_Objects.size() && m_Objects[low].localIdentifier == localIdentifier ? &m_Objects[low] : nullptr;
}

const TypeRecord* SerializedFile::FindObjectType(int64_t localIdentifier) const
{
    const SerializedObjectRecord* object = FindObject(localIdentifier);
    if (object == nullptr)
        return nullptr;
    const TypeRecord* type = m_Types[object->typeIndex].type;
    // Placeholders stand for classes this build does not know.
    return type != nullptr && type->size >= 0 ? type : nullptr;
}

// The identifier must be one the file holds, as the record is used without a null test.
// FindObjectType accepts unknown ones. Placeholder records are returned here as they are.
const TypeRecord* SerializedFile::GetObjectType(int64_t localIdentifier) const
{
    return m_Types[FindObject(localIdentifier)->typeIndex].type;
}

// On false the outputs are left untouched. A type without a script gives the pair -1, 0.
bool SerializedFile::GetObjectCreationInfo(int64_t localIdentifier, const TypeRecord*& type, SerializedScriptType& scriptType, MemoryLabel& label) const
{
    const SerializedObjectRecord* object = FindObject(localIdentifier);
    if (object == nullptr)
        return false;
    const SerializedFileType& fileType = m_Types[object->typeIndex];
    type = fileType.type;
    scriptType = fileType.scriptTypeIndex >= 0 ? m_ScriptTypes[fileType.scriptTypeIndex] : SerializedScriptType{ -1, 0 };
    label = m_ObjectLabel;
    return true;
}

void SerializedFile::CollectObjectIdentifiers(dynamic_array<int64_t>& identifiers) const
{
    for (const SerializedObjectRecord& object : m_Objects)
    {
        const TypeRecord* type = m_Types[object.typeIndex].type;
        // Objects whose class has no record or no factory are left out. The others are appended in
        // rising order after whatever the array already holds.
        if (type != nullptr && type->factory != nullptr)
            identifiers.push_back(object.localIdentifier);
    }
}

int64_t SerializedFile::GetLastObjectIdentifier() const
{
    // The last record has the highest identifier because the table is sorted. An empty file gives
    // 0.
    return m_Objects.empty() ? 0 : m_Objects.back().localIdentifier;
}

// File indices count from 1, so the first reference added to an empty table is the one index 1
// names.
void SerializedFile::AddExternalReference(const ExternalFileReference& reference)
{
    m_Externals.push_back(reference);
}
