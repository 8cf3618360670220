/*
 * Holds one process-wide set of version flags, and computes such a set from a version text without
 * storing it.
 */
#include "Classes/ShellVersionFlags.h"

#include "Platform/Host/DeviceDescription.h"

static ShellVersionFlags s_Flags = {};

ShellVersionFlags ComputeShellVersionFlags(const char* systemVersion)
{
    // At least the literal unless the system version orders before it.
    const auto atLeast = [systemVersion](const char* version) { return CompareVersionsNumerically(systemVersion, version) != -1; };
    // The values fill the struct by position, so this order must match its fields; "8.1" sets the
    // first three.
    return ShellVersionFlags{ atLeast("7.0"), atLeast("8.0"), atLeast("8.1"), atLeast("8.2"), atLeast("8.3"),
        atLeast("9.0"), atLeast("9.1"), atLeast("10.0") };
}

const ShellVersionFlags& GetShellVersionFlags()
{
    return s_Flags;
}

void SetShellVersionFlags(const ShellVersionFlags& flags)
{
    s_Flags = flags;
}
