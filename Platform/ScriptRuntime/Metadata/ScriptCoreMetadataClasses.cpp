/*
 * Makes the script classes for void, System.Enum and the C++ enums; the first two are created
 * once, on the first call, while NewScriptEnumClass returns a new class on each call, which
 * ScriptEnumClass keeps per enum type.
 */
#include "Platform/ScriptRuntime/Metadata/ScriptSignature.h"

#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"

const ScriptClass* GetVoidClass()
{
    static const ScriptClass* const s_Class = NewScriptClass("Void", "System", kCorlibImageName, GetValueTypeClass(), kScriptClassValueType);
    return s_Class;
}

const ScriptClass* GetEnumClass()
{
    static const ScriptClass* const s_Class = NewScriptClass("Enum", "System", kCorlibImageName, GetValueTypeClass(), kScriptClassAbstract);
    return s_Class;
}

ScriptClass* NewScriptEnumClass(const ScriptClass* underlying, int32_t size)
{
    ScriptClass* klass = NewScriptClass("", "", "", GetEnumClass(), kScriptClassValueType);
    // A 4-byte enum gets an instance size of 4 + 16 = 20.
    klass->instanceSize = size + 16;
    klass->construct = [](void*) {};
    klass->metadata = NewWithLabel<ScriptClassMetadata>(kMemScriptingNativeRuntime, klass, kScriptKindEnum);
    klass->metadata->enumBaseType = underlying;
    return klass;
}
