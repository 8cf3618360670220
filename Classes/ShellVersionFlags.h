#pragma once
// What the running system version is at least, written once at start-up and
// read by every part of the shell that depends on it.

struct ShellVersionFlags
{
    bool atLeast70;
    bool atLeast80;
    bool atLeast81;
    bool atLeast82;
    bool atLeast83;
    bool atLeast90;
    bool atLeast91;
    bool atLeast100;
};

// The flags of a system version text (numeric comparison per component).
ShellVersionFlags ComputeShellVersionFlags(const char* systemVersion);
const ShellVersionFlags& GetShellVersionFlags();
void SetShellVersionFlags(const ShellVersionFlags& flags);
