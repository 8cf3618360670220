#pragma once
// The metadata block of a serialized file in the layout of one format
// version: the writer prepares its tables, this lays them out.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

struct MetadataTypeEntry
{
    int32_t classID;
    bool variant;
    int16_t scriptTypeIndex;
    const TypeTree* tree;
    uint32_t typeHash[4];
};

struct MetadataObjectEntry
{
    int64_t localID;
    uint32_t byteStart;  // as stored: from the data offset (from the file start below 9)
    uint32_t byteSize;
    uint32_t typeIndex;
    int32_t classID;
    int16_t scriptTypeIndex;
    bool variant;
};

struct MetadataScriptType
{
    int32_t fileIndex;
    int64_t localID;
};

template<class T>
using MetadataVector = std::vector<T, stl_allocator<T, kMemSerialization>>;

struct MetadataTables
{
    MetadataVector<MetadataTypeEntry> types;
    MetadataVector<MetadataObjectEntry> objects;
    MetadataVector<MetadataScriptType> scriptTypes;
    const SerializedFileWriterExternal* externals;
    size_t externalCount;
};

// Appends the metadata (without the leading endianness byte of versions
// below 9) to bytes and fills the layout's metadata fields with positions
// relative to the metadata's first byte.
void WriteSerializedFileMetadata(const SerializedFileWriterOptions& options, const MetadataTables& tables,
    dynamic_array<uint8_t>& bytes, SerializedFileWriterLayout& layout);

// Adds offset to every metadata position of the layout.
void MoveMetadataPositions(SerializedFileWriterLayout& layout, uint32_t offset);
