/*
 * Picks logged errors out of captured player output by prefix.
 */
#include "Tests/Player/PlayerLog.h"

std::vector<std::string> LoggedErrors(const std::string& output)
{
    return LinesStartingWith(output, "logged error: ");
}

std::vector<std::string> MissingEngineScriptEntries()
{
    // Empty: no entry is expected missing.
    return {};
}
