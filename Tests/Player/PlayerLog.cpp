#include "Tests/Player/PlayerLog.h"

std::vector<std::string> LoggedErrors(const std::string& output)
{
    return LinesStartingWith(output, "logged error: ");
}

std::vector<std::string> MissingEngineScriptEntries()
{
    return {
        // The director's playables are not built.
        "Unable to find type [TarvoEngine.dll]TarvoEngine.Experimental.Director.Playable",
        "Unable to find type [TarvoEngine.dll]TarvoEngine.Experimental.Director.ScriptPlayable",
    };
}
