#include "Platform/ScriptRuntime/Corlib/Text/Encoding.h"

#include <cstring>
#include "Platform/ScriptRuntime/Exceptions/ScriptRaise.h"
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Core/Containers/DynamicArray.h"

namespace
{
const int32_t kASCIICodePage = 20127;
}

Ref<Encoding> Encoding::get_UTF8()
{
    static StaticRef<Encoding> s_Encoding;
    static const bool s_Made = (s_Encoding = New<Encoding>(65001), true);
    (void)s_Made;
    return s_Encoding.Get();
}

Ref<Encoding> Encoding::get_ASCII()
{
    static StaticRef<Encoding> s_Encoding;
    static const bool s_Made = (s_Encoding = New<Encoding>(kASCIICodePage), true);
    (void)s_Made;
    return s_Encoding.Get();
}

Ref<Array<uint8_t>> Encoding::GetBytes(const Ref<String>& text)
{
    if (text == nullptr)
        RaiseArgumentNullException("s");
    if (m_CodePage == kASCIICodePage)
    {
        Ref<Array<uint8_t>> bytes = Array<uint8_t>::New(text->GetLength());
        for (int32_t i = 0; i < text->GetLength(); ++i)
        {
            uint16_t unit = text->GetChars()[i];
            (*bytes)[i] = unit < 128 ? static_cast<uint8_t>(unit) : static_cast<uint8_t>('?');
        }
        return bytes;
    }
    core::string utf8 = text->ToUTF8();
    Ref<Array<uint8_t>> bytes = Array<uint8_t>::New(static_cast<int64_t>(utf8.size()));
    if (!utf8.empty())
        std::memcpy(&(*bytes)[0], utf8.c_str(), utf8.size());
    return bytes;
}

Ref<String> Encoding::GetString(const Ref<Array<uint8_t>>& bytes)
{
    if (bytes == nullptr)
        RaiseArgumentNullException("bytes");
    int32_t length = bytes->GetLength();
    if (length == 0)
        return String::NewFromUTF8("", 0);
    if (m_CodePage == kASCIICodePage)
    {
        dynamic_array<uint16_t> units(kMemTempAlloc);
        units.resize_uninitialized(static_cast<size_t>(length));
        if (units.size() != static_cast<size_t>(length))
            return String::NewFromUTF8("", 0);
        for (int32_t i = 0; i < length; ++i)
            units[i] = (*bytes)[i] < 128 ? (*bytes)[i] : '?';
        return String::NewFromUTF16(units.data(), units.size());
    }
    return String::NewFromUTF8(reinterpret_cast<const char*>(&(*bytes)[0]), static_cast<size_t>(length));
}
