#pragma once
// System.Text.StringBuilder: mutable UTF-16 text in a char array that grows
// by doubling. Appends return the builder so that calls chain.
#include <type_traits>
#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"

class StringBuilder : public ScriptObject
{
    TARVO_CLASS_NAMED(StringBuilder, ScriptObject, "StringBuilder", "System.Text", kCorlibImageName)
public:
    void Ctor();
    // A negative capacity raises ArgumentOutOfRangeException.
    void Ctor(int32_t capacity);
    void Ctor(const Ref<String>& value);

    // Null appends nothing.
    Ref<StringBuilder> Append(const Ref<String>& value);
    Ref<StringBuilder> Append(char16_t value);
    // The value's ToString; null appends nothing.
    Ref<StringBuilder> Append(const Ref<ScriptObject>& value);
    // Numbers in the invariant "G" format, bools as "True"/"False".
    template<class T>
        requires std::is_arithmetic_v<T>
    Ref<StringBuilder> Append(T value)
    {
        return Append(AsObject(value));
    }
    // "\n" (Environment.NewLine) after the text.
    Ref<StringBuilder> AppendLine();
    Ref<StringBuilder> AppendLine(const Ref<String>& value);
    Ref<StringBuilder> AppendFormat(const Ref<String>& format, const Ref<Array<Ref<ScriptObject>>>& args);
    template<class... Args>
    Ref<StringBuilder> AppendFormat(const Ref<String>& format, const Args&... args)
    {
        Ref<Array<Ref<ScriptObject>>> list = Array<Ref<ScriptObject>>::New(sizeof...(Args));
        int64_t index = 0;
        (list->Set(index++, AsObject(args)), ...);
        return AppendFormat(format, list);
    }
    // index in [0, length]; else ArgumentOutOfRangeException.
    Ref<StringBuilder> Insert(int32_t index, const Ref<String>& value);
    Ref<StringBuilder> Remove(int32_t startIndex, int32_t length);
    Ref<StringBuilder> Clear();

    int32_t get_Length() const { return m_Length; }
    // Shortens, or pads with '\0' units.
    void set_Length(int32_t length);
    int32_t get_Capacity() const;
    char16_t get_Chars(int32_t index) const;
    void set_Chars(int32_t index, char16_t value);
    Ref<String> ToString() const;

private:
    // Room for count more units; returns where they go.
    char16_t* Reserve(int64_t count);
    void AppendUnits(const uint16_t* units, size_t count);

    Ref<Array<char16_t>> m_Chars;
    int32_t m_Length = 0;
};
