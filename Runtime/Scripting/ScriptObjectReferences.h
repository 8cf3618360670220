#pragma once
// References from script fields to engine objects while objects are read,
// and the type-tree nodes of such references.
#include <cstdint>
#include "Runtime/Mono/ScriptingObjects.h"

class TypeTreeGenerator;

// The wrapper of the object with that instance ID, null for 0 or when there
// is none. With kTransferThreadedRead (a loading thread) the instance-ID map
// is read under its lock and the wrapper made while holding it; an ID not in
// memory goes to the persistent manager's thread-safe lookup.
ScriptingObjectPtr GetScriptObjectForInstanceID(int32_t instanceID, uint32_t transferFlags);

// A field node "PPtr<$Class>" holding m_FileID and m_PathID.
void GenerateScriptPPtrTypeTree(const char* name, const ScriptClass* referencedClass, uint32_t metaFlags, TypeTreeGenerator& generator);
// A "vector" field holding "Array" with the element "data" of type
// "PPtr<$Class>" ("PPtr<$>" without a class).
void GenerateScriptPPtrArrayTypeTree(const char* name, const ScriptClass* elementClass, uint32_t metaFlags, TypeTreeGenerator& generator);
