/*
 * Expands the key list into one table of names and values that both the text lookup and the enum's
 * registration walk, so a name scripts can see is also one that parses.
 */
#include "Scripts/Engine/Input/KeyCode.h"

#include <strings.h>
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace
{
    struct KeyCodeName
    {
        const char* name;
        TarvoEngine::KeyCode code;
    };

    const KeyCodeName kKeyCodeNames[] = {
#define TARVO_KEY_CODE_NAME(name, value) { #name, TarvoEngine::KeyCode::name },
        TARVO_KEY_CODES(TARVO_KEY_CODE_NAME)
#undef TARVO_KEY_CODE_NAME
    };
}

namespace TarvoEngine
{
    bool ParseKeyCode(const char* name, KeyCode* out)
    {
        // A linear scan that stops at the first match: "escape" and "ESCAPE" both give 27, while
        // the text "27" matches nothing. The name must not be null.
        for (const KeyCodeName& entry : kKeyCodeNames)
        {
            // Member names are ASCII: no culture takes part.
            if (strcasecmp(entry.name, name) == 0)
            {
                *out = entry.code;
                return true;
            }
        }
        return false;
    }
}

void RegisterKeyCodeScriptClass(ScriptRegistration& r)
{
    auto&& keyCode = r.Class<TarvoEngine::KeyCode>("TarvoEngine", "KeyCode");
    for (const KeyCodeName& entry : kKeyCodeNames)
        keyCode.Value(entry.name, entry.code);
}
