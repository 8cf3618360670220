#pragma once
// The seam to the immediate-mode GUI module. Null until the module's
// initialise callback installs it and again after its cleanup callback;
// callers skip the step.
class IIMGUI
{
public:
    virtual ~IIMGUI() = default;
};

IIMGUI* GetIIMGUI();
// Installs (or, with null, removes) the module; main thread.
void SetIIMGUI(IIMGUI* imgui);
