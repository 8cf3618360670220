#pragma once
// One serialized file: a header, a metadata block (types with their stored
// layouts, objects, script types, external files) read and checked whole
// when the file opens, and object data read on request through a cacher.
// Every index, offset, count and size the file supplies is checked before
// use; a file that fails any check does not open.
#include <atomic>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Serialization/SerializedFile/ExternalReferenceTable.h"

class FileCacherRead;
class Object;
class ResourceImage;
class TypeTree;
struct TypeRecord;

// The newest format version this reader understands.
constexpr int32_t kCurrentSerializedFileVersion = 17;
// The only build target accepted.
constexpr int32_t kSerializedFileTargetPlatform = 9;
// Open's results.
enum SerializedFileOpenResult : int32_t
{
    kSerializedFileInvalid = -1,
    kSerializedFileOpened = 0,
    kSerializedFileVersionTooNew = 1,
    kSerializedFileTooLarge = 2
};

struct SerializedFileType
{
    const TypeRecord* type;  // null for unknown and script-defined types
    Hash128 scriptHash;
    Hash128 typeHash;
    bool variantFlag;
    bool checkLayout;
    int16_t scriptTypeIndex; // -1: none
    TypeTree* typeTree;      // owned, label TypeTree; null when the file has none
    int32_t layoutState;     // -1 not compared, 0 equal to the current layout, 1 different
};

struct SerializedObjectRecord
{
    int64_t localIdentifier;
    uint32_t byteStart; // data offset already added
    uint32_t byteSize;
    uint32_t typeIndex;
};

struct SerializedScriptType
{
    int32_t fileIndex; // 0: this file, n: external n - 1
    int64_t localIdentifier;
};

// The three companion resource images a file may have.
constexpr int kSerializedFileResourceImageCount = 3;
typedef ResourceImage* SerializedFileResourceImages[kSerializedFileResourceImageCount];

class SerializedFile
{
public:
    explicit SerializedFile(MemoryLabel label = kMemSerialization);
    SerializedFile(const SerializedFile&) = delete;
    SerializedFile& operator=(const SerializedFile&) = delete;

    // Takes ownership of the given resource images (entries may be null),
    // also when opening fails. options: opening flags (kTransferBuiltinResources,
    // kTransferSwapEndianess); length -1 reads to the end of the file.
    SerializedFileOpenResult Open(const core::string& path, SerializedFileResourceImages* resourceImages, uint64_t cacheSize,
        uint32_t options, uint32_t fileStart = 0, int64_t length = -1);

    // Reads the object's stored data into object. Nothing happens for an
    // absent identifier. storedTree (optional) receives the type's stored
    // tree or null; didSafeRead is set when the safe reader read it.
    void ReadObject(int64_t localIdentifier, int32_t readMode, bool persistent, const TypeTree** storedTree, bool* didSafeRead, Object& object);

    bool HasObject(int64_t localIdentifier) const { return FindObject(localIdentifier) != nullptr; }
    const TypeRecord* FindObjectType(int64_t localIdentifier) const;
    // The identifier must be present.
    const TypeRecord* GetObjectType(int64_t localIdentifier) const;
    bool GetObjectCreationInfo(int64_t localIdentifier, const TypeRecord*& type, SerializedScriptType& scriptType, MemoryLabel& label) const;
    // Appends the identifiers of the objects whose class can be produced.
    void CollectObjectIdentifiers(dynamic_array<int64_t>& identifiers) const;
    int64_t GetLastObjectIdentifier() const;

    void AddExternalReference(const ExternalFileReference& reference);
    // The first type entry of that class, variant flag and script type,
    // appended when there is none; template -1 for none.
    int32_t FindOrAddType(int32_t classID, bool variantFlag, int16_t scriptTypeIndex, int32_t templateIndex);

    // The last release destroys and frees the file.
    void Release();

    const dynamic_array<SerializedFileType>& GetTypes() const { return m_Types; }
    const dynamic_array<SerializedObjectRecord>& GetObjects() const { return m_Objects; }
    const dynamic_array<SerializedScriptType>& GetScriptTypes() const { return m_ScriptTypes; }
    const ExternalReferenceTable& GetExternals() const { return m_Externals; }
    const core::string& GetEngineVersion() const { return m_EngineVersion; }
    bool IsBigEndian() const { return m_Endianness != 0; }
    bool HasTypeTrees() const { return m_TypeTreesEnabled; }
    int32_t GetTargetPlatform() const { return m_TargetPlatform; }
    uint32_t GetReadFlags() const { return m_ReadFlags; }
    // The label objects read from the file are allocated with.
    MemoryLabel GetObjectLabel() const { return m_ObjectLabel; }
    void SetObjectLabel(MemoryLabel label) { m_ObjectLabel = label; }

private:
    friend class SerializedFileMetadataParser;
    ~SerializedFile();

    SerializedFileOpenResult ReadHeader();
    void RunClassReplacement();
    // The type of the class ID: a registered class, else a placeholder; null for -1.
    static const TypeRecord* TypeForClassID(int32_t classID);
    const SerializedObjectRecord* FindObject(int64_t localIdentifier) const;
    // The read of an object whose stored layout differs from the current
    // one; returns the bytes consumed. Apart from ReadObject, so that the
    // safe reader's large state takes no room in the streamed reads' frame.
    [[gnu::noinline]] uint64_t ReadSafely(const TypeTree& storedTree, uint64_t position, uint32_t byteSize, uint32_t flags, MemoryLabel label, Object& object);
    void CompareLayout(SerializedFileType& type, Object& object);
    void ReportSizeMismatch(Object& object, uint64_t bytesRead, uint32_t byteSize) const;
    void ReleaseResourceImages();

    dynamic_array<SerializedFileType> m_Types;
    MemoryLabel m_Label;
    MemoryLabel m_ObjectLabel;
    uint32_t m_FileStart;
    // Bytes that may be read from the file start.
    uint64_t m_ReadableLength;
    dynamic_array<SerializedObjectRecord> m_Objects;
    uint8_t m_Endianness;
    uint32_t m_ReadFlags;
    bool m_TypeTreesEnabled;
    int32_t m_TargetPlatform;
    dynamic_array<SerializedScriptType> m_ScriptTypes;
    ExternalReferenceTable m_Externals;
    FileCacherRead* m_Cacher;
    ResourceImage* m_ResourceImages[kSerializedFileResourceImageCount];
    core::string m_EngineVersion;
    std::atomic<int32_t> m_ReferenceCount;
};

// Creates an empty file (reference count 1) under the label.
SerializedFile* CreateSerializedFile(MemoryLabel label = kMemSerialization);
