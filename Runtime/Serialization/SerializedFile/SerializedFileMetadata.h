#pragma once
// Parsing of a serialized file's metadata block (every format version from 2
// to 17) into the file's tables. Internal to SerializedFile.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"

class SerializedFile;

// The class of script behaviours, whose objects name their script type.
const int32_t kMonoBehaviourClassID = 114;

// Where the header put things: what the metadata's object entries are
// checked and placed against.
struct SerializedFileLayout
{
    int32_t version;
    uint32_t dataOffset;  // added to every object's byte start
    uint64_t objectLimit; // every object must end by this, counted from the file start
};

class SerializedFileMetadataParser
{
public:
    SerializedFileMetadataParser(SerializedFile& file, const SerializedFileLayout& layout, const dynamic_array<uint8_t>& metadata);
    // Fills the file's tables; false when the metadata is invalid (the four
    // logged cases log, the rest are silent).
    bool Parse();

private:
    // One value at position, in the file's byte order; the caller checked
    // that it lies within the block.
    template<class T>
    void Decode(T& value, size_t position) const;
    template<class T>
    bool Read(T& value);
    bool Skip(size_t byteCount);
    // A NUL-terminated string; with a null text it is skipped.
    bool ReadString(core::string* text);
    bool Align();
    bool ReadHash(uint32_t (&words)[4]);
    // Whether count entries of at least entrySize bytes fit in what is left.
    bool CountFits(uint32_t count, size_t entrySize) const;

    bool ReadHeaderFields();
    bool ReadTypes();
    bool ReadTypeEntry(size_t index);
    // An object entry's fields as stored; those a version lacks keep
    // their defaults.
    struct StoredObjectEntry
    {
        int64_t identifier = 0;
        uint32_t byteStart = 0;
        uint32_t byteSize = 0;
        uint32_t type = 0;
        int16_t classID = 0;
        int16_t scriptTypeIndex = -1;
        uint8_t variantFlag = 0;
    };

    bool ReadObjects();
    bool ReadObjectEntry(StoredObjectEntry& entry);
    // Checks the entry's identifier against the one before and its bytes
    // against the layout, giving their start from the file start.
    bool PlaceObject(const StoredObjectEntry& entry, int64_t& previousIdentifier, uint32_t& absoluteStart) const;
    // Places the entry, resolves its type (before 17) and appends it.
    bool AddObject(const StoredObjectEntry& entry, int64_t& previousIdentifier);
    int32_t StoredTypeToIndex(int32_t storedClassID) const;
    // Below 16: gives the type the object's class, or the object a type of its class.
    void AssignObjectType(uint32_t& typeIndex, int32_t classID, bool variantFlag, int16_t scriptTypeIndex);
    bool ExtractScriptType(uint32_t typeIndex, uint32_t absoluteStart, uint32_t byteSize, int16_t& scriptTypeIndex);
    bool CheckEngineVersion() const;
    bool ReadScriptTypes();
    bool ReadExternals();
    bool CheckScriptReferences() const;

    SerializedFile& m_File;
    SerializedFileLayout m_Layout;
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position;
    bool m_Swap;
    // Below version 16: each type entry's class ID as stored.
    dynamic_array<int32_t> m_StoredClassIDs;
    // Versions 16 and below: whether an object of the type was seen.
    dynamic_array<uint8_t> m_TypeSeen;
};
