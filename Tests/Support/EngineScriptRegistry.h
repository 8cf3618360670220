#pragma once
// Tests of the script bridge and the engine's script classes: the class
// registry through which native code finds StackTraceUtility,
// AttributeHelperEngine and the other engine classes it calls back, built
// once, on first use.
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Tests/Support/LogSink.h"

inline EngineScriptClasses& EnsureEngineScriptRegistry()
{
    static EngineScriptClasses* const s_Registry = [] {
        // Engine classes not written yet are reported while building.
        LogCapture building(LogCapture::kAllowErrors);
        // Built on the heap; tests may rewrite its slots.
        return const_cast<EngineScriptClasses*>(&GetEngineScriptClasses());
    }();
    return *s_Registry;
}
