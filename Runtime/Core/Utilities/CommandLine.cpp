// Interim command line; the full option handling replaces it.
#include "Runtime/Core/Utilities/CommandLine.h"
#include <strings.h>

static int s_Argc = 0;
static const char** s_Argv = nullptr;

void SetupCommandLine(int argc, const char** argv)
{
    s_Argc = argc;
    s_Argv = argv;
}

static int FindArgument(const char* name)
{
    for (int i = 0; i < s_Argc; ++i)
        if (s_Argv[i][0] == '-' && strcasecmp(s_Argv[i] + 1, name) == 0)
            return i;
    return -1;
}

bool HasCommandLineArgument(const char* name)
{
    return FindArgument(name) >= 0;
}

std::string GetFirstValueForArgument(const char* name)
{
    int i = FindArgument(name);
    if (i < 0 || i + 1 >= s_Argc || (s_Argv[i + 1][0] == '-' && s_Argv[i + 1][1] != 0))
        return std::string();
    return s_Argv[i + 1];
}
