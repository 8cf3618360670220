#pragma once
// "TarvoEngine.WWW": the script side of a web request (a script object never
// holds a native request in this system; disposal releases one if it does),
// and the percent-escaping of texts for URLs that the game's store and mail
// links use.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Platform/ScriptRuntime/Corlib/Text/Encoding.h"
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine
{
    class WWW : public ScriptObject, public IDisposable
    {
        TARVO_CLASS_NAMED(WWW, ScriptObject, "WWW", "TarvoEngine", kEngineImage, IDisposable)
    public:
        void Dispose() override { DestroyWWW(true); }
        // Releases without a cancel; the base finaliser runs whatever
        // happens, and an exception from the release is raised again after it.
        void Finalize() override;
        // Clears the native pointer and releases the request it held.
        void DestroyWWW(bool cancel);

        // Null text gives null, the empty text the empty text; UTF-8.
        static Ref<String> EscapeURL(const Ref<String>& s);
        // A null encoding gives null.
        static Ref<String> EscapeURL(const Ref<String>& s, const Ref<Encoding>& e);

        // The native request; null when there is none.
        intptr_t m_Ptr = 0;
    };

    // The byte encoder behind the escaping: a space becomes the space byte,
    // printable ASCII outside the forbidden set stays, every other byte is
    // the escape byte and two hexadecimal digits.
    class UrlByteEncoder : public ScriptObject
    {
        TARVO_CLASS_NAMED(UrlByteEncoder, ScriptObject, "UrlByteEncoder", "TarvoEngine", kEngineImage)
    public:
        static Ref<String> EncodeText(const Ref<String>& text, const Ref<Encoding>& encoding);
        static Ref<Array<uint8_t>> EncodeBytes(const Ref<Array<uint8_t>>& input, uint8_t escapeByte, uint8_t spaceByte,
            const Ref<Array<uint8_t>>& forbiddenBytes, bool upperCase);
        static Ref<Array<uint8_t>> ByteToHexDigits(uint8_t value, const Ref<Array<uint8_t>>& digits);
        static bool ContainsByte(const Ref<Array<uint8_t>>& bytes, uint8_t value);
    };
}

// The classes into "TarvoEngine.dll".
void RegisterNetworkingScriptClasses(ScriptRegistration& r);
