#pragma once
// Settings of the JSON library, fixed before any of its headers is read (every
// unit that includes the library includes this first). The few objects the
// library would make on its own go under TempAlloc as well; the serializers
// hand it their allocators, so these are a safety net.
#include "Runtime/Core/Memory/Memory.h"

#define RAPIDJSON_NEW(TypeName) new (kMemTempAlloc, 16, __FILE__, __LINE__) TypeName
#define RAPIDJSON_DELETE(pointer) DeleteWithLabel(pointer, kMemTempAlloc)
