#pragma once
// The argument and result conversions every internal call of the object API
// shares: wrappers to engine objects (raising NullReferenceException for a
// null or dead wrapper that must be alive), engine objects to wrappers,
// script strings to UTF-8 and back.
#include <cstdint>
#include <optional>
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/Scripting/NativeObjectFromScript.h"
#include "Runtime/Scripting/ComponentQuery.h"

class GameObject;

namespace Bindings
{
    // The engine object of a wrapper that must be alive.
    template<class T>
    T* NativeOrRaise(ScriptObject* wrapper)
    {
        return GetNativeObjectFromScript<T>(ToScriptingObject(wrapper));
    }

    // Null for a null or dead wrapper.
    template<class T>
    T* NativeOrNull(ScriptObject* wrapper)
    {
        return static_cast<T*>(Scripting::GetWrapperNativePtr(ToScriptingObject(wrapper)));
    }

    inline ScriptObject* WrapperOf(Object* object) { return ToScriptObject(Scripting::GetScriptingWrapper(object)); }
    inline core::string ToUTF8(ScriptObject* string) { return Scripting::StringToUTF8(ToScriptingObject(string)); }
    inline ScriptObject* NewString(const char* utf8) { return ToScriptObject(Scripting::NewString(utf8)); }

    // A script string as UTF-8 for the length of one call, for names looked
    // up on every call (messages): up to kShortUnits units convert into this
    // object's own buffer, without a string or a scratch block; longer text
    // goes through ToUTF8. Null gives "".
    class NameUTF8
    {
    public:
        explicit NameUTF8(ScriptObject* string);
        NameUTF8(const NameUTF8&) = delete;
        NameUTF8& operator=(const NameUTF8&) = delete;

        const char* c_str() const { return m_Long.has_value() ? m_Long->c_str() : m_Short; }
        // In bytes, without the terminator.
        size_t size() const { return m_Long.has_value() ? m_Long->size() : m_ShortSize; }

    private:
        static constexpr size_t kShortUnits = 63;
        // Four bytes for every unit and the terminator.
        char m_Short[kShortUnits * 4 + 1];
        size_t m_ShortSize = 0;
        // Made only for a long name: a short one costs no string.
        std::optional<core::string> m_Long;
    };

    // The receiver without a GameObject: null into the result word, then
    // the receiver's NullReferenceException.
    [[noreturn]] void RaiseComponentFastPathWithoutGameObject(ScriptObject* self, ScriptingObjectPtr* result);

    // The generic component getter: the caller passes the address of its
    // record's second word and the result goes into the first, written
    // before the receiver's NullReferenceException when there is no
    // GameObject to search. Inline: every GetComponent<T> runs it.
    inline ScriptObject* AnswerComponentFastPath(ScriptObject* self, GameObject* gameObject, ScriptObject* type, intptr_t secondWord)
    {
        ScriptingObjectPtr* result = reinterpret_cast<ScriptingObjectPtr*>(secondWord) - 1;
        if (gameObject == nullptr)
            RaiseComponentFastPathWithoutGameObject(self, result);
        *result = Scripting::GetComponentFastPath(*gameObject, ToScriptingObject(type));
        return ToScriptObject(*result);
    }
}
