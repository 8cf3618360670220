/*
 * Keeps a copy of the installed shell and routes view presentation and focus changes through its
 * two callbacks.
 */
#include "Classes/Services/GameCenter/GameCenterShell.h"

#include "Platform/Host/HostViewController.h"

namespace
{
    GameCenterShell s_Shell;
}

void SetGameCenterShell(const GameCenterShell& shell) { s_Shell = shell; }

void SetGameCenterPlayerFocus(bool hasFocus)
{
    // Both callbacks are optional: with a default GameCenterShell this does nothing, which is how
    // the tests leave it.
    if (s_Shell.setPlayerFocus != nullptr)
        s_Shell.setPlayerFocus(hasFocus);
}

void PresentGameCenterView(HostViewController& view)
{
    HostViewController* root = s_Shell.rootViewController != nullptr ? s_Shell.rootViewController() : nullptr;
    if (root != nullptr)
        root->PresentViewController(&view, true, nullptr, nullptr);
    SetGameCenterPlayerFocus(false);
}

void DismissGameCenterView(HostViewController& view)
{
    view.DismissViewController(true, nullptr, nullptr);
    SetGameCenterPlayerFocus(true);
}
