#pragma once
// Helpers of the collection and coroutine tests.
#include <string>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/ScriptRuntimeTestSupport.h"
#include "Tests/Support/LogSink.h"

// "1 2 3": what range-for gives, space separated.
template<class C>
std::string Contents(const Ref<C>& collection)
{
    std::string text;
    for (const auto& item : collection)
    {
        if (!text.empty())
            text += ' ';
        if constexpr (requires { item.GetObject(); })
            text += ScriptStringToUTF8(Cast<String>(item)).c_str();
        else if constexpr (requires { item.key; })
            text += std::string(ScriptStringToUTF8(item.key).c_str()) + "=" + std::to_string(item.value);
        else
            text += std::to_string(item);
    }
    return text;
}

class CollectionTest : public ScriptRuntimeTest
{
};

inline Ref<String> Text(const char* text) { return String::NewFromUTF8(text); }
