#pragma once
// Writes serialized files: the tooling that produces test fixtures, fuzz
// seeds and the sample data. The engine itself never writes these files.
//
// Objects are collected first and serialized when the file is written, with
// a reference translator installed: a reference to an object of this file
// becomes (0, its local ID), one to an object registered as living in
// another file becomes (n, its local ID) with n the 1-based index of that
// file in the external table (appended on first use, reused after), and any
// other reference becomes (0, 0).
//
// The defaults give the current layout: format 17, little-endian, target
// platform 9, type trees on, the engine's version string, objects in
// ascending local ID order, every object's data at a file offset that is a
// multiple of 16. Options select older formats (2 to 17), big-endian files,
// files without trees and corrupt-but-parsable variants for tests.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Serialization/TypeTree/TypeTree.h"

class Object;

struct SerializedFileWriterOptions
{
    int32_t formatVersion = 17;  // 2 to 17
    bool bigEndian = false;       // metadata and object data swapped; header words are big-endian always
    bool typeTrees = true;        // versions below 13 always store trees
    int32_t targetPlatform = 9;
    core::string engineVersion = core::string(kEngineVersionString);
    bool zeroTypeHash = false;    // every type hash all zero instead of the tree's hash
    core::string userInformation;
};

// Another file that references point into.
struct SerializedFileWriterExternal
{
    core::string pathName;
    uint32_t guid[4] = { 0, 0, 0, 0 };
    int32_t type = 0;
};

// One object entry. Pointers are borrowed until the file is written.
struct SerializedFileWriterObject
{
    int64_t localID = 0;
    // Serialized when the file is written; null for an entry given as raw
    // data. Its class is the entry's class.
    Object* object = nullptr;
    // Used when there is no object; negative for a script-defined type.
    int32_t classID = -1;
    int16_t scriptTypeIndex = -1;
    bool variant = false;
    // Stored in the type entry instead of the object's generated tree
    // (entries without an object store a root without fields when this is
    // null).
    const TypeTree* storedTree = nullptr;
    // Stored instead of the object's streamed bytes, as given (never
    // swapped).
    const uint8_t* rawData = nullptr;
    uint32_t rawDataSize = 0;
};

// Where the written file's parts lie, as absolute file offsets, so that
// tests can patch single fields of a valid file.
struct SerializedFileWriterLayout
{
    uint32_t metadataStart = 0;   // below 9: the endianness byte that opens the block
    uint32_t metadataSize = 0;    // as stored in the header
    uint32_t targetPlatform = 0;  // 0 when the version has none
    uint32_t typeCount = 0;
    dynamic_array<uint32_t> typeEntries{ kMemTempAlloc };    // each entry's class identifier
    uint32_t objectCount = 0;
    dynamic_array<uint32_t> objectEntries{ kMemTempAlloc };  // each entry's local identifier (after alignment)
    uint32_t scriptTypeCount = 0;  // 0 below 11
    uint32_t externalCount = 0;
    dynamic_array<uint32_t> externalEntries{ kMemTempAlloc };
    uint32_t userInformation = 0;  // 0 below 5
    uint32_t dataOffset = 0;       // the header's data offset (0 below 9)
    dynamic_array<uint32_t> objectData{ kMemTempAlloc };     // each object's data, in table order
    uint32_t fileSize = 0;
};

class SerializedFileWriter
{
public:
    explicit SerializedFileWriter(const SerializedFileWriterOptions& options = SerializedFileWriterOptions());
    ~SerializedFileWriter();
    SerializedFileWriter(const SerializedFileWriter&) = delete;
    SerializedFileWriter& operator=(const SerializedFileWriter&) = delete;

    void AddObject(Object& object, int64_t localID);
    void AddObject(const SerializedFileWriterObject& entry);

    // Registers an object as living in another file: references to its
    // instance ID are written into that file.
    void AddForeignObject(int32_t instanceID, const SerializedFileWriterExternal& file, int64_t localID);
    // The 1-based index of the file in the external table, appending it when
    // no entry has its path yet.
    int32_t AddExternal(const SerializedFileWriterExternal& file);
    // Appends a script type entry (file index 0 = this file, n = external n)
    // and returns its index.
    int16_t AddScriptType(int32_t fileIndex, int64_t localID);

    // The file's bytes; false (after logging) for a format version outside
    // 2 to 17, a class ID beyond the 16 bits object entries hold below
    // version 16, object data that does not follow its tree when swapping,
    // or a file that would pass 4 GiB.
    bool WriteToBytes(dynamic_array<uint8_t>& bytes, SerializedFileWriterLayout* layout = nullptr);
    // Through the engine file system (e.g. a "mem:" path).
    bool WriteToFile(const core::string& path, SerializedFileWriterLayout* layout = nullptr);

    // Used while writing: the reference of an instance ID.
    bool TranslateReference(int32_t instanceID, int32_t& fileID, int64_t& localID);

private:
    template<class T>
    using Vector = std::vector<T, stl_allocator<T, kMemSerialization>>;

    struct ForeignObject
    {
        int32_t instanceID;
        SerializedFileWriterExternal file;
        int64_t localID;
    };
    struct ScriptType
    {
        int32_t fileIndex;
        int64_t localID;
    };
    struct LocalReference
    {
        int32_t instanceID;
        int64_t localID;
    };

    void CollectLocalReferences();

    SerializedFileWriterOptions m_Options;
    Vector<SerializedFileWriterObject> m_Objects;
    Vector<ForeignObject> m_ForeignObjects;
    Vector<SerializedFileWriterExternal> m_Externals;
    Vector<ScriptType> m_ScriptTypes;
    // While writing: the file's objects by instance ID.
    dynamic_array<LocalReference> m_LocalReferences{ kMemSerialization };
};

