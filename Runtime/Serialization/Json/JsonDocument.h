#pragma once
// The JSON library's document headers with the engine's settings. Only the
// serializers' own units, their tests and the few callers that work on trees
// directly include this.
#include "Runtime/Serialization/Json/JsonTypes.h"
#include <rapidjson/document.h>

// The memory pool of one document over TempAlloc chunks; constructed before
// and destroyed after the document that uses it.
struct JsonDocumentStorage
{
    JsonTempAllocator base;
    JsonPoolAllocator pool{ 64 * 1024, &base };
    JsonDocument document{ &pool, 1024, &base };
};
