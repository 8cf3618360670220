/*
 * Implements the release of a script-side web request and the escaping of texts for URLs.
 * Finalisation and disposal both end in DestroyWWW, which hands the object to an internal call.
 * Escaping runs from EscapeURL, which settles null and empty input, through EncodeText, which
 * turns the text into bytes, to EncodeBytes, which escapes them one by one. The byte tables it
 * reads are built on first use and shared by later calls. The registration function at the end
 * also registers the resolver, the player connection and the network value types.
 */
#include "Scripts/Engine/Networking/WWW.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Scripts/Engine/Helpers/ReleaseThenFinalize.h"
#include "Scripts/Engine/Networking/NetworkValueTypes.h"
#include "Scripts/Engine/Networking/PlayerConnection.h"
#include "Scripts/Engine/Networking/UrlResolver.h"

namespace TarvoEngine
{
    namespace
    {
        // Both of these bytes are in the forbidden set as well, so a '+' in the text becomes "%2b"
        // and cannot be confused with an escaped space.
        const uint8_t kUrlEscapeByte = '%';
        const uint8_t kUrlSpaceByte = '+';

        // A text constant's ASCII bytes, made once.
        Ref<Array<uint8_t>> AsciiTable(StaticRef<Array<uint8_t>>& table, const char* text)
        {
            // The caller's static reference keeps the array, so later calls reuse it. Callers get
            // the shared array itself and must not write to it.
            if (table.Get() == nullptr)
                table = Encoding::get_ASCII()->GetBytes(String::NewFromUTF8(text));
            return table.Get();
        }

        // The position is the digit's value, so the order matters: index 11 must hold 'B'.
        Ref<Array<uint8_t>> UpperCaseDigits()
        {
            static StaticRef<Array<uint8_t>> s_Table;
            return AsciiTable(s_Table, "0123456789ABCDEF");
        }

        // The table that EscapeURL ends up with, since EncodeText passes false for upperCase.
        Ref<Array<uint8_t>> LowerCaseDigits()
        {
            static StaticRef<Array<uint8_t>> s_Table;
            return AsciiTable(s_Table, "0123456789abcdef");
        }

        // The URL delimiters a link parameter must not carry as they are.
        Ref<Array<uint8_t>> UrlForbiddenBytes()
        {
            // The space is not listed because EncodeBytes handles it before looking here. "-",
            // "_", "." and "~" are left out and so stay as they are.
            static StaticRef<Array<uint8_t>> s_Table;
            return AsciiTable(s_Table, "!*'();:@&=+$,/?#[]%\"<>\\^`{|}");
        }
    }

    void WWW::Finalize() { ReleaseThenFinalize(*this, [this] { DestroyWWW(false); }); }

    void WWW::DestroyWWW(bool cancel)
    {
        // The text names the script method and its script parameters; the object itself is not in
        // it but comes first in the C++ signature.
        static ICall<void(Ref<WWW>, bool)> s_Call{ "TarvoEngine.WWW::DestroyWWW(System.Boolean)" };
        s_Call(this, cancel);
    }

    Ref<String> WWW::EscapeURL(const Ref<String>& s) { return EscapeURL(s, Encoding::get_UTF8()); }

    Ref<String> WWW::EscapeURL(const Ref<String>& s, const Ref<Encoding>& e)
    {
        // The order of these checks shows in the results: an empty text is returned as it is even
        // with a null encoding, while a non-empty one then gives null.
        if (s == nullptr)
            return nullptr;
        if (s->GetLength() == 0)
            return s;
        if (e == nullptr)
            return nullptr;
        return UrlByteEncoder::EncodeText(s, e);
    }

    // The encoding decides what gets escaped: the euro sign is three bytes in UTF-8 and gives
    // "%e2%82%ac", but ASCII turns it into "?" and so "%3f".
    Ref<String> UrlByteEncoder::EncodeText(const Ref<String>& text, const Ref<Encoding>& encoding)
    {
        Ref<Array<uint8_t>> bytes = encoding->GetBytes(text);
        Ref<Array<uint8_t>> escaped = EncodeBytes(bytes, kUrlEscapeByte, kUrlSpaceByte, UrlForbiddenBytes(), false);
        // ASCII is enough here: with '%' and '+' as the special bytes, the escaped array holds
        // printable ASCII only.
        return Encoding::get_ASCII()->GetString(escaped);
    }

    Ref<Array<uint8_t>> UrlByteEncoder::EncodeBytes(const Ref<Array<uint8_t>>& input, uint8_t escapeByte, uint8_t spaceByte,
        const Ref<Array<uint8_t>>& forbiddenBytes, bool upperCase)
    {
        int32_t length = input->GetLength();
        dynamic_array<uint8_t> stream(kMemTempAlloc);
        // A starting size, not a limit: three bytes that all need escaping write nine against six
        // reserved, and the buffer grows. The cast comes before the doubling so that the product
        // is not computed in 32 bits.
        stream.reserve(2 * static_cast<size_t>(length));
        Ref<Array<uint8_t>> digits = upperCase ? UpperCaseDigits() : LowerCaseDigits();
        for (int32_t i = 0; i < length; ++i)
        {
            uint8_t value = (*input)[i];
            // Must come before the printable test, since 32 lies in that range and the space would
            // be kept unchanged.
            if (value == ' ')
                stream.push_back(spaceByte);
            else if (value >= 32 && value <= 126 && !ContainsByte(forbiddenBytes, value))
                stream.push_back(value);
            else
            {
                Ref<Array<uint8_t>> pair = ByteToHexDigits(value, digits);
                stream.push_back(escapeByte);
                stream.push_back((*pair)[0]);
                stream.push_back((*pair)[1]);
            }
        }
        // The final length is known only after the loop, so the script array is made here at its
        // exact size.
        Ref<Array<uint8_t>> result = Array<uint8_t>::New(static_cast<int64_t>(stream.size()));
        for (size_t i = 0; i < stream.size(); ++i)
            (*result)[static_cast<int64_t>(i)] = stream[i];
        return result;
    }

    // The high four bits come first: 0xE2 gives the digits at 14 and 2, "e2" in the lower-case
    // table. The table needs at least 16 entries.
    Ref<Array<uint8_t>> UrlByteEncoder::ByteToHexDigits(uint8_t value, const Ref<Array<uint8_t>>& digits)
    {
        Ref<Array<uint8_t>> pair = Array<uint8_t>::New(2);
        (*pair)[0] = (*digits)[value >> 4];
        (*pair)[1] = (*digits)[value & 15];
        return pair;
    }

    // A linear scan, run for each printable byte other than the space; an empty set forbids
    // nothing.
    bool UrlByteEncoder::ContainsByte(const Ref<Array<uint8_t>>& bytes, uint8_t value)
    {
        for (int32_t i = 0; i < bytes->GetLength(); ++i)
            if ((*bytes)[i] == value)
                return true;
        return false;
    }
}

void RegisterNetworkingScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    // EscapeURL is overloaded, so its address alone is ambiguous; the casts pick the overload for
    // each entry.
    r.Class<WWW>("TarvoEngine", "WWW")
        .Field("m_Ptr", &WWW::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .TARVO_METHOD(WWW, Dispose)
        .TARVO_METHOD(WWW, DestroyWWW)
        .Method<static_cast<Ref<String> (*)(const Ref<String>&)>(&WWW::EscapeURL)>("EscapeURL")
        .Method<static_cast<Ref<String> (*)(const Ref<String>&, const Ref<Encoding>&)>(&WWW::EscapeURL)>("EscapeURL");
    r.Class<UrlByteEncoder>("TarvoEngine", "UrlByteEncoder")
        .Sealed()
        .TARVO_METHOD(UrlByteEncoder, EncodeText)
        .TARVO_METHOD(UrlByteEncoder, EncodeBytes)
        .TARVO_METHOD(UrlByteEncoder, ByteToHexDigits)
        .TARVO_METHOD(UrlByteEncoder, ContainsByte);
    RegisterUrlResolverScriptClass(r);
    RegisterPlayerConnectionScriptClasses(r);
    RegisterNetworkValueTypes(r);
}
