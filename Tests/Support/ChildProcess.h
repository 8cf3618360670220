#pragma once
// Runs a program as a child process with a bounded wait: its standard output
// and error captured together, its exit status returned. A child still
// running at the deadline is killed and reported as timed out.
#include <string>
#include <utility>
#include <vector>

struct ChildProcessResult
{
    // The exit status; -1 when the child did not exit normally.
    int exitStatus = -1;
    bool timedOut = false;
    // The signal that ended the child; 0 when none did.
    int signal = 0;
    std::string output;
};

// environment: variables set in the child on top of this process's (and
// TARVO_NET_LOOPBACK_ONLY=1, which keeps its transfers on loopback).
ChildProcessResult RunChildProcess(const std::string& program, const std::vector<std::string>& arguments,
    const std::vector<std::pair<std::string, std::string>>& environment, int timeoutSeconds);

// How often text occurs in output.
int CountOccurrences(const std::string& output, const std::string& text);
