/*
 * Holds the installed display module's pointer, which stays the caller's to keep alive.
 */
#include "Classes/ShellDisplays.h"

static const ShellDisplayModule* s_Module = nullptr;

const ShellDisplayModule* GetShellDisplayModule()
{
    return s_Module;
}

void SetShellDisplayModule(const ShellDisplayModule* module)
{
    s_Module = module;
}
