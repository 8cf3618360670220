#pragma once
// The argument record of a call from native code into script code: up to 12
// arguments, each a value slot, the pointer the runtime receives and a type
// code. It holds raw object pointers on the native stack, which is safe
// because an allocation never collects and the call's script frame makes
// the stack a root: build one per call and never keep one across a
// safepoint.
#include <cstdint>
#include "Runtime/Mono/ScriptingObjects.h"

enum ScriptArgumentCode : int32_t
{
    kScriptArgumentBool = 0,
    kScriptArgumentInt = 1,
    kScriptArgumentFloat = 2,
    kScriptArgumentString = 4,
    kScriptArgumentObject = 5,
    kScriptArgumentStruct = 6,
    kScriptArgumentArray = 7,
    kScriptArgumentEnum = 8,
    kScriptArgumentInt64 = 9,
    kScriptArgumentIntPtr = 10,
    kScriptArgumentRef = 12
};

class ScriptArguments
{
public:
    static constexpr int32_t kMaxArguments = 12;

    ScriptArguments() = default;
    ScriptArguments(const ScriptArguments& other) { CopyFrom(other); }
    ScriptArguments& operator=(const ScriptArguments& other)
    {
        if (this != &other)
            CopyFrom(other);
        return *this;
    }

    void AddBool(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // A new script string of the UTF-8 text.
    void AddString(const char* utf8);
    void AddStringObject(ScriptingObjectPtr string);
    void AddObject(ScriptingObjectPtr object);
    // The value's data, passed by reference.
    void AddStruct(void* data);
    void AddArray(ScriptingObjectPtr array);
    void AddEnum(int32_t value);
    void AddInt64(int64_t value);
    void AddIntPtr(void* value);
    // The caller's variable of an out or ref parameter.
    void AddRef(void* variable);

    // Argument by argument; pointers of value-slot codes point into this
    // record's own slots (bools normalised to 0 or 1).
    void CopyFrom(const ScriptArguments& other);
    void Clear() { count = 0; }

    uint64_t values[kMaxArguments] = {};
    void* arguments[kMaxArguments] = {};
    int32_t codes[kMaxArguments] = {};
    int32_t count = 0;

private:
    // The slot of the next argument; null (logged) when all 12 are taken.
    uint64_t* Next(int32_t code, void* argument);
};
