#pragma once
// What the Game Center services need of the shell above them: the root
// view controller they present their views on, and the player's focus,
// which a presented view takes away. The shell installs them at start-up;
// without them nothing is presented and focus is left alone.
class HostViewController;

struct GameCenterShell
{
    HostViewController* (*rootViewController)() = nullptr;
    void (*setPlayerFocus)(bool hasFocus) = nullptr;
};

void SetGameCenterShell(const GameCenterShell& shell);

// Presents the view modally on the root view controller, animated, then
// takes the focus away; dismissing it gives the focus back.
void PresentGameCenterView(HostViewController& view);
void DismissGameCenterView(HostViewController& view);
void SetGameCenterPlayerFocus(bool hasFocus);
