#pragma once
// The classes of "TarvoEngine.Events" that come in forms of 0 to 4 type
// parameters: the form without parameters is a plain class ("TarvoEvent"),
// each other form a generic instance ("TarvoEvent`1" with its arguments),
// registered on first use.
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine::Events
{
    constexpr const char* kEventsNamespace = "TarvoEngine.Events";

    template<class T, class Base, class... Arguments>
    const ScriptClass* BuildEventForm(const char* name)
    {
        if constexpr (sizeof...(Arguments) == 0)
            return BuildScriptClass<T, Base>(name, kEventsNamespace, kEngineImage);
        else
            return BuildScriptGenericInstance<T, Base, Arguments...>(name, kEventsNamespace, kEngineImage);
    }
}

#define TARVO_EVENT_FORM(Name, Base, name, ...) \
public: \
    using Super = Base; \
    static const ScriptClass* StaticClass() \
    { \
        static const ScriptClass* const s_Class = ::TarvoEngine::Events::BuildEventForm<Name<__VA_ARGS__>, Base __VA_OPT__(,) __VA_ARGS__>(name); \
        return s_Class; \
    } \
private:
