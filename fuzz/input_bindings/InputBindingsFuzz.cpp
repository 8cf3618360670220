// An action set's bindings text under arbitrary input: a text it loads
// saves back as a text that loads to the same bindings; one it refuses
// leaves the set's bindings as they were.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include "Platform/InputKit/InputKitActionSet.h"
#include "fuzz/FuzzCoreStartup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    InputKitActionSet set;
    for (const char* name : { "fire", "jump", "left", "right" })
        set.AddBinding(set.AddAction(name), { kInputKitKeyBinding, 32 });
    const std::string before = set.SaveBindings();
    if (!set.LoadBindings(std::string(reinterpret_cast<const char*>(data), size)))
    {
        if (set.SaveBindings() != before)
            abort();
        return 0;
    }
    const std::string saved = set.SaveBindings();
    InputKitActionSet again;
    for (const char* name : { "fire", "jump", "left", "right" })
        again.AddAction(name);
    if (!again.LoadBindings(saved) || again.SaveBindings() != saved)
        abort();
    return 0;
}
