/*
 * Relays the graphics device's present to one registered function, and drops it without a
 * controller, without a function, or while the shell state forbids presenting; the statistics are
 * not read.
 */
#include "Classes/TarvoPresent.h"
#include "Classes/TarvoAppController.h"

namespace
{
TarvoMainDisplayPresentFunction s_Present = nullptr;
}

void SetMainDisplayPresentFunction(TarvoMainDisplayPresentFunction present)
{
    s_Present = present;
}

void TarvoPresentCallback(const TarvoFrameStats*)
{
    if (TarvoAppController::Current() == nullptr)
        return;
    const ShellState& state = GetShellState();
    if (state.skipPresent || state.didResignActive || s_Present == nullptr)
        return;
    s_Present();
}
