#pragma once
// Registering the classes the tests define: a factory, the class's size and
// its place in the class tree, under a test-only class ID.
#include <cstdint>
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

template<class T>
void RegisterTestClass(TypeRecord& destination, const TypeRecord& base, const char* name, int32_t classID,
    ClassHookFunction initialize = nullptr)
{
    TypeRegistration registration = {};
    registration.record = TypeRecord{ &base, &ObjectFactoryOf<T>, name, "", classID, static_cast<int32_t>(sizeof(T)),
        kUndefinedRuntimeTypeIndex, 0, false, false, false };
    registration.destination = &destination;
    registration.initialize = initialize;
    GetTypeRegistry().RegisterType(registration);
}
