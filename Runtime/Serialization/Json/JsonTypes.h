#pragma once
// The JSON tree types the serializers share, declared without the library's
// heavy headers: serialize functions that include the serializers see only
// these names. Every node, key and string of a tree lives under TempAlloc,
// so a tree is made, used and dropped on one thread.
#include <cstddef>
#include "Runtime/Serialization/Json/JsonConfig.h"
#include <rapidjson/fwd.h>

// The chunk and stack allocator of the trees: TempAlloc blocks.
class JsonTempAllocator
{
public:
    static const bool kNeedFree = true;
    void* Malloc(size_t size);
    void* Realloc(void* original, size_t originalSize, size_t newSize);
    static void Free(void* pointer);
};

typedef rapidjson::MemoryPoolAllocator<JsonTempAllocator> JsonPoolAllocator;
typedef rapidjson::GenericValue<rapidjson::UTF8<char>, JsonPoolAllocator> JsonValue;
typedef rapidjson::GenericDocument<rapidjson::UTF8<char>, JsonPoolAllocator, JsonTempAllocator> JsonDocument;
