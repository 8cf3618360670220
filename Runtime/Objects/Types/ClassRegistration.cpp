/*
 * Defines the record of each class and pseudo type, and keeps a table with one registration per
 * class that is handed to the type registry. Modules change their row through SetClassFactory and
 * SetClassHooks, which write to the table and not to the live record, so the values take effect
 * only when the row is registered. RegisterObjectClass hands over row 0 and RegisterAllClasses the
 * pseudo types and the other rows, so attachments have to come before the call that registers
 * their row.
 */
#include "Runtime/Objects/Types/ClassRegistration.h"
#include <cstddef>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

// Adding or removing a row in the class table stops the build here until the number is changed
// with it.
static_assert(kEngineClassCount == 105, "the engine registers 105 classes");
static_assert(kPseudoTypeCount == 12, "the engine registers 12 pseudo types");

namespace TypeRecords
{
#define TARVO_DEFINE_TYPE_RECORD(name, ...) TypeRecord name = MakeUnregisteredTypeRecord();
    TARVO_CLASS_LIST(TARVO_DEFINE_TYPE_RECORD)
    TARVO_PSEUDO_TYPE_LIST(TARVO_DEFINE_TYPE_RECORD)
#undef TARVO_DEFINE_TYPE_RECORD

    // The base column of the root.
    constexpr std::nullptr_t None = nullptr;
}

// The overloads let one macro column hold either a record or None. Only the address is taken, so a
// base may be registered later than the row naming it, as Component is after Behaviour.
static constexpr const TypeRecord* BaseRecord(const TypeRecord& base)
{
    return &base;
}

static constexpr const TypeRecord* BaseRecord(std::nullptr_t)
{
    return nullptr;
}

// The values every class installs; modules add factory, size and hooks.
static TypeRegistration s_ClassRegistrations[] = {
#define TARVO_CLASS_REGISTRATION(name, classID, classNamespace, base, isAbstract, isSealed)                        \
    { TypeRecord{ BaseRecord(TypeRecords::base), nullptr, #name, classNamespace, classID, 0, kUndefinedRuntimeTypeIndex, \
          0, isAbstract, isSealed, false },                                                                        \
        &TypeRecords::name, nullptr, nullptr, nullptr },
    TARVO_CLASS_LIST(TARVO_CLASS_REGISTRATION)
#undef TARVO_CLASS_REGISTRATION
};

// The registration of an engine class not registered yet; null (reported)
// otherwise.
static TypeRegistration* FindPendingRegistration(const TypeRecord& record, const char* what)
{
    for (TypeRegistration& registration : s_ClassRegistrations)
    {
        if (registration.destination != &record)
            continue;
        // A class ID of -1 marks the placeholder; once registered, the record carries its real ID
        // and its row no longer counts as pending.
        if (record.classID == -1)
            return &registration;
        ErrorString(Format("Cannot set the %s of class %s: the class is registered already.", what, record.className).c_str());
        return nullptr;
    }
    ErrorString(Format("Cannot set the %s of class %s: it is no engine class.", what, record.className).c_str());
    return nullptr;
}

void SetClassFactory(TypeRecord& record, ObjectFactory factory, int32_t instanceSize)
{
    if (TypeRegistration* registration = FindPendingRegistration(record, "factory"))
    {
        registration->record.factory = factory;
        registration->record.size = instanceSize;
    }
}

void SetClassHooks(TypeRecord& record, ClassHookFunction initialize, ClassHookFunction postInitialize, ClassHookFunction cleanup)
{
    if (TypeRegistration* registration = FindPendingRegistration(record, "hooks"))
    {
        registration->initialize = initialize;
        registration->postInitialize = postInitialize;
        registration->cleanup = cleanup;
    }
}

void RegisterObjectClass()
{
    GetTypeRegistry().RegisterType(s_ClassRegistrations[0]);
}

void RegisterAllClasses()
{
    TypeRegistry& registry = GetTypeRegistry();
#define TARVO_REGISTER_PSEUDO_TYPE(record, classID, name) registry.RegisterPseudoType(classID, TypeRecords::record, name, "");
    TARVO_PSEUDO_TYPE_LIST(TARVO_REGISTER_PSEUDO_TYPE)
#undef TARVO_REGISTER_PSEUDO_TYPE
    // Row 0 is Object, registered by the object model's start-up.
    for (size_t i = 1; i < kEngineClassCount; ++i)
        registry.RegisterType(s_ClassRegistrations[i]);
}
