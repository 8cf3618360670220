#pragma once
// The object as a MonoScript, or null when it is none (or null).
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Objects/Types/ClassTable.h"

inline MonoScript* AsMonoScript(Object* object)
{
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::MonoScript) ? static_cast<MonoScript*>(object) : nullptr;
}
