/*
 * Starts a program, collects what it prints through one pipe and reaps it, all against one
 * deadline. The parent reads until end of file or the deadline and only then waits for the exit,
 * so a child with much output does not stall on a full pipe. When the pipe or the fork fails, the
 * result keeps its defaults: status -1, no signal, no timeout.
 */
#include "Tests/Support/ChildProcess.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

ChildProcessResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& environment, int timeoutSeconds)
{
    ChildProcessResult result;
    int pipeEnds[2];
    // Close-on-exec keeps these two descriptors out of the new program; the dup2 copies do not
    // inherit the flag and stay open as its output.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0)
        return result;
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);

    const pid_t child = fork();
    if (child == 0)
    {
        dup2(pipeEnds[1], STDOUT_FILENO);
        dup2(pipeEnds[1], STDERR_FILENO);
        // A child player reaches loopback hosts only, whatever its data asks.
        setenv("TARVO_NET_LOOPBACK_ONLY", "1", 1);
        for (const auto& variable : environment)
            setenv(variable.first.c_str(), variable.second.c_str(), 1);
        execv(program.c_str(), argv.data());
        // Reached only when execv fails. _exit skips the exit handlers and stdio buffers copied
        // from the parent, and the caller sees exitStatus 127.
        _exit(127);
    }
    // While the parent held a write end, read would never report end of file.
    close(pipeEnds[1]);
    if (child < 0)
    {
        close(pipeEnds[0]);
        return result;
    }

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    char buffer[4096];
    for (;;)
    {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        if (left <= 0)
        {
            result.timedOut = true;
            kill(child, SIGKILL);
            break;
        }
        pollfd readable = { pipeEnds[0], POLLIN, 0 };
        const int ready = poll(&readable, 1, int(left));
        if (ready < 0 && errno == EINTR)
            continue;
        if (ready <= 0)
            continue;
        const ssize_t count = read(pipeEnds[0], buffer, sizeof(buffer));
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        result.output.append(buffer, size_t(count));
    }
    close(pipeEnds[0]);
    // A child that closed its output may still be running: the wait is
    // bounded by the same deadline.
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0)
    {
        // A child killed in the read loop but not yet reaped also comes here, since its deadline
        // has passed; the blocking wait then collects it.
        if (std::chrono::steady_clock::now() >= deadline)
        {
            result.timedOut = true;
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            break;
        }
        usleep(10000);
    }
    if (!result.timedOut && WIFEXITED(status))
        result.exitStatus = WEXITSTATUS(status);
    if (!result.timedOut && WIFSIGNALED(status))
        result.signal = WTERMSIG(status);
    return result;
}

int CountOccurrences(const std::string& output, const std::string& text)
{
    int count = 0;
    // Resumes after each match, so overlaps are not counted: "aa" occurs twice in "aaaa".
    for (size_t at = output.find(text); at != std::string::npos; at = output.find(text, at + text.size()))
        ++count;
    return count;
}
