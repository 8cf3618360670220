#pragma once
// Starting and awaiting the analytics tests' child programs: standard
// output to a file (or kept), extra environment variables, waits bounded
// (a child past its bound is killed).
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <dirent.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

// The entries of a folder, "." and ".." left out; none when it is missing.
inline std::vector<std::string> FolderEntries(const std::string& path)
{
    std::vector<std::string> names;
    if (DIR* dir = opendir(path.c_str()))
    {
        while (dirent* entry = readdir(dir))
            if (std::string(entry->d_name) != "." && std::string(entry->d_name) != "..")
                names.push_back(entry->d_name);
        closedir(dir);
    }
    return names;
}

inline pid_t StartChildProgram(const std::string& program, const std::vector<std::string>& arguments, const std::string& outputFile,
    const std::vector<std::pair<std::string, std::string>>& environment = {})
{
    const pid_t child = fork();
    if (child == 0)
    {
        if (!outputFile.empty() && freopen(outputFile.c_str(), "w", stdout) == nullptr)
            _exit(126);
        for (const auto& variable : environment)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& argument : arguments)
            argv.push_back(const_cast<char*>(argument.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    return child;
}

// The child's exit status, or -1 when it did not exit within the bound
// (it is killed then) or ended by a signal.
inline int WaitForChildProgram(pid_t child, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        if (std::chrono::steady_clock::now() > deadline)
        {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline void KillChildProgram(pid_t child)
{
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
}
