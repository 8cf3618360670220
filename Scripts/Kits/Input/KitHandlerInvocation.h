#pragma once
// How the native kit's events reach script code: through the runtime's
// invocation, which catches whatever a handler throws; that is logged as an
// error and the kit goes on. Nothing runs before the runtime has started.
#include <cstdint>

class ScriptClass;

namespace InputKit
{
    // The class's static method of that name taking `count` arguments.
    void InvokeKitHandler(const ScriptClass* klass, const char* method, int32_t count, void** args);
}
