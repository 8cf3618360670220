#include "Runtime/Core/Utilities/CommandLine.h"
#include "Runtime/Core/Logging/StackTrace.h"
#include "Runtime/Core/Strings/StringUtilities.h"

static int s_Argc = 0;
static const char** s_Argv = nullptr;
bool g_BatchMode = false;
static bool s_TestsMode = false;
static bool s_Automated = false;

static bool IsOption(const char* argument, const char* name)
{
    return argument[0] == '-' && StrICmp(argument + 1, name) == 0;
}

// A lone "-" is a value, "-x" ends the values.
static bool EndsValues(const char* argument)
{
    return argument[0] == '-' && argument[1] != '\0';
}

// Index of the first argument "-" + name, or s_Argc. A null entry ends the
// arguments.
static int FindOption(const char* name)
{
    for (int i = 0; i < s_Argc && s_Argv[i] != nullptr; ++i)
        if (IsOption(s_Argv[i], name))
            return i;
    return s_Argc;
}

static int ValueEnd(int option)
{
    int i = option + 1;
    while (i < s_Argc && s_Argv[i] != nullptr && !EndsValues(s_Argv[i]))
        ++i;
    return i;
}

static void ApplyStackTraceLogType()
{
    static const struct { const char* name; StackTraceLogType type; } kTypes[] = {
        { "None", kStackTraceLogNone },
        { "ScriptOnly", kStackTraceLogScriptOnly },
        { "Full", kStackTraceLogFull }
    };
    const core::string value = GetFirstValueForArgument("stackTraceLogType");
    for (const auto& entry : kTypes)
        if (value == entry.name)
            SetAllStackTraceLogTypes(entry.type);
}

int GetCommandLineArgumentCount()
{
    return s_Argc;
}

const char* const* GetCommandLineArguments()
{
    return s_Argv;
}

void SetupCommandLine(int argc, const char** argv)
{
    s_Argc = argv != nullptr && argc > 0 ? argc : 0;
    s_Argv = argv;
    g_BatchMode = HasCommandLineArgument("batchmode");
    s_TestsMode = HasCommandLineArgument("runTests") || HasCommandLineArgument("runEditorTests");
    s_Automated = HasCommandLineArgument("automated");
    ApplyStackTraceLogType();
}

bool HasCommandLineArgument(const char* name)
{
    return FindOption(name) < s_Argc;
}

std::vector<core::string> GetValuesForArgument(const char* name)
{
    std::vector<core::string> values;
    const int option = FindOption(name);
    if (option < s_Argc)
    {
        const int end = ValueEnd(option);
        for (int i = option + 1; i < end; ++i)
            values.push_back(core::string(s_Argv[i]));
    }
    return values;
}

core::string GetFirstValueForArgument(const char* name)
{
    const int option = FindOption(name);
    if (option >= s_Argc || ValueEnd(option) == option + 1)
        return core::string();
    return core::string(s_Argv[option + 1]);
}

void SetBatchMode(bool batchMode)
{
    g_BatchMode = batchMode;
}

bool IsRunningInteractively()
{
    return !(g_BatchMode || s_TestsMode || s_Automated);
}
