#pragma once
// A bundle under a temporary home for the player run as a child process:
// every folder the player uses lives there, so no case touches a real home.
#include <cstdio>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>
#include "Runtime/Files/FileTestSupport.h"
#include "Tests/Support/BuiltProgram.h"
#include "Tests/Support/ChildProcess.h"

// Writes the text to the path; answers the path.
inline std::string WriteInputFile(const std::string& path, const char* text)
{
    if (FILE* file = fopen(path.c_str(), "w"))
    {
        fputs(text, file);
        fclose(file);
    }
    return path;
}

class PlayerBundle
{
public:
    static constexpr int kTimeoutSeconds = 120;

    PlayerBundle() : m_Data(m_Home / "Bundle/Data"), m_LeakSuppressions(m_Home / "leaks.supp")
    {
        mkdir((m_Home / "Bundle").c_str(), 0755);
        mkdir(m_Data.c_str(), 0755);
        // The software rasterizer's shader compiler keeps allocations made
        // through the process's operator new until the process ends.
        if (FILE* file = fopen(m_LeakSuppressions.c_str(), "w"))
        {
            fputs("leak:libLLVM\n", file);
            fclose(file);
        }
    }
    const std::string& DataFolder() const { return m_Data; }

    // The software rasterizer's worker and shader-cache threads belong to
    // the driver and live as long as its library; they are switched off so
    // that the threads counted at the end are the engine's. A sanitizer
    // build of the child finds leaks (the tests' own setting turns that
    // off) and keeps locals on the real stack, which the script collector
    // scans. Without "-frames" a run ends only by itself or at the
    // timeout. The program is named from the test program's folder.
    // extraEnvironment: further variables of the child.
    ChildProcessResult RunWithArguments(const char* program, const std::vector<std::string>& arguments,
        const std::vector<std::pair<std::string, std::string>>& extraEnvironment = {}) const
    {
        std::vector<std::pair<std::string, std::string>> environment = { { "TARVO_HOME_OVERRIDE", m_Home.Path() },
            { "LP_NUM_THREADS", "0" }, { "MESA_SHADER_CACHE_DISABLE", "true" },
            { "ASAN_OPTIONS", "detect_leaks=1:detect_stack_use_after_return=0" }, { "LSAN_OPTIONS", "suppressions=" + m_LeakSuppressions } };
        environment.insert(environment.end(), extraEnvironment.begin(), extraEnvironment.end());
        return RunChildProcess(BuiltProgramPath(program), arguments, environment, kTimeoutSeconds);
    }
    // "-frames frames", then the extra arguments.
    ChildProcessResult Run(const char* program, int frames, const std::vector<std::string>& extraArguments = {}) const
    {
        std::vector<std::string> arguments = { "-frames", std::to_string(frames) };
        arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
        return RunWithArguments(program, arguments);
    }

private:
    TemporaryFolder m_Home;
    std::string m_Data;
    std::string m_LeakSuppressions;
};
