/*
 * Builds the argument record of a script call. Each Add function goes through Next, which claims
 * one index in three parallel arrays and sets the pointer the runtime will receive. Scalars are
 * then written into the record's own slot, while objects, structs, arrays and refs keep the
 * caller's pointer. Since a record can point into itself, copies go through CopyFrom, which aims
 * those pointers at the new record.
 */
#include "Runtime/Mono/ScriptArguments.h"

#include <cassert>
#include <cstring>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
    // Codes whose value lives in the record's own slot; the others pass
    // their pointer as it is, a null object included.
    bool IsValueSlotCode(int32_t code)
    {
        return code == kScriptArgumentBool || code == kScriptArgumentInt || code == kScriptArgumentFloat || code == kScriptArgumentEnum ||
            code == kScriptArgumentInt64 || code == kScriptArgumentIntPtr;
    }
}

uint64_t* ScriptArguments::Next(int32_t code, void* argument)
{
    // A thirteenth argument would write past the record: it is refused.
    if (count >= kMaxArguments)
    {
        ErrorString("A script call takes at most 12 arguments: the argument was not added");
        // The negated string literal is false, so this stops a build with asserts on; with NDEBUG
        // the null return below is what the caller sees.
        assert(!"a script call takes at most 12 arguments");
        return nullptr;
    }
    const int32_t index = count++;
    codes[index] = code;
    // Store may write fewer than eight bytes and Clear resets only the count, so a reused slot
    // would otherwise keep old upper bytes.
    values[index] = 0;
    arguments[index] = IsValueSlotCode(code) ? &values[index] : argument;
    return &values[index];
}

namespace
{
    // Writes just sizeof(T) bytes at the start of the slot. A null slot means Next refused the
    // argument, and the value is dropped.
    template<class T>
    void Store(uint64_t* slot, T value)
    {
        if (slot != nullptr)
            memcpy(slot, &value, sizeof(T));
    }
}

void ScriptArguments::AddBool(bool value) { Store<uint8_t>(Next(kScriptArgumentBool, nullptr), value ? 1 : 0); }
void ScriptArguments::AddInt(int32_t value) { Store(Next(kScriptArgumentInt, nullptr), value); }
void ScriptArguments::AddFloat(float value) { Store(Next(kScriptArgumentFloat, nullptr), value); }
// The string is created before Next checks for room, so a full record still costs the allocation.
void ScriptArguments::AddString(const char* utf8) { AddStringObject(Scripting::NewString(utf8)); }
void ScriptArguments::AddStringObject(ScriptingObjectPtr string) { Next(kScriptArgumentString, string); }
void ScriptArguments::AddObject(ScriptingObjectPtr object) { Next(kScriptArgumentObject, object); }
void ScriptArguments::AddStruct(void* data) { Next(kScriptArgumentStruct, data); }
void ScriptArguments::AddArray(ScriptingObjectPtr array) { Next(kScriptArgumentArray, array); }
void ScriptArguments::AddEnum(int32_t value) { Store(Next(kScriptArgumentEnum, nullptr), value); }
void ScriptArguments::AddInt64(int64_t value) { Store(Next(kScriptArgumentInt64, nullptr), value); }
void ScriptArguments::AddIntPtr(void* value) { Store(Next(kScriptArgumentIntPtr, nullptr), value); }
void ScriptArguments::AddRef(void* variable) { Next(kScriptArgumentRef, variable); }

void ScriptArguments::CopyFrom(const ScriptArguments& other)
{
    // Copying a record onto itself would empty it here, which is why operator= tests for that
    // first.
    count = 0;
    for (int32_t i = 0; i < other.count; ++i)
    {
        const int32_t code = other.codes[i];
        codes[i] = code;
        values[i] = 0;
        switch (code)
        {
        case kScriptArgumentBool:
            // Only a byte of exactly 1 counts as true: a stored 2 is copied as 0.
            values[i] = *static_cast<const uint8_t*>(other.arguments[i]) == 1 ? 1 : 0;
            arguments[i] = &values[i];
            break;
        case kScriptArgumentInt:
        case kScriptArgumentFloat:
        case kScriptArgumentEnum:
            // Four bytes are read through the source's pointer; the upper half of the slot stays
            // zero.
            memcpy(&values[i], other.arguments[i], 4);
            arguments[i] = &values[i];
            break;
        case kScriptArgumentString:
        case kScriptArgumentObject:
        case kScriptArgumentStruct:
        case kScriptArgumentArray:
        case kScriptArgumentRef:
            arguments[i] = other.arguments[i];
            break;
        default:
            // Int64 and IntPtr arrive here and need the whole eight-byte slot.
            values[i] = other.values[i];
            arguments[i] = &values[i];
            break;
        }
        count = i + 1;
    }
}
