#pragma once
// Script enums are C++ enums: their class (a value type deriving System.Enum
// with the enum's underlying primitive type) is made on first use and gets
// its name and values when a registration function registers it.
#include <type_traits>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"

// "System.Enum".
const ScriptClass* GetEnumClass();
ScriptClass* NewScriptEnumClass(const ScriptClass* underlying, int32_t size);

template<class E>
    requires std::is_enum_v<E>
const ScriptClass* ScriptEnumClass()
{
    static const ScriptClass* const s_Class = NewScriptEnumClass(GetPrimitiveClass<std::underlying_type_t<E>>(), static_cast<int32_t>(sizeof(E)));
    return s_Class;
}

template<class E>
    requires std::is_enum_v<E>
struct ScriptTypeTraits<E>
{
    static const ScriptClass* Class() { return ScriptEnumClass<E>(); }
    static constexpr bool kIsReference = false;
};
