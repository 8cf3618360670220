#pragma once
// "TarvoEngine.UrlResolver": a URL text resolved against a base URL, by the
// reference resolution of the URI syntax (dot segments removed, scheme and
// host in lower case).
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine
{
    class UrlResolver : public ScriptObject
    {
        TARVO_CLASS_NAMED(UrlResolver, ScriptObject, "UrlResolver", "TarvoEngine", kEngineImage)
    public:
        // An absolute target comes back normalised; a relative one (every
        // target starting "/") is combined with the base, which must then be
        // absolute (FormatException otherwise). A null target raises
        // NullReferenceException.
        static Ref<String> ResolveAgainst(const Ref<String>& target, const Ref<String>& baseUrl);
    };
}

void RegisterUrlResolverScriptClass(ScriptRegistration& r);
