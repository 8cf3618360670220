#pragma once
// The seam to the application shell's on-screen keyboard. Null until the
// shell installs it; callers skip the step.
class IOnScreenKeyboard
{
public:
    virtual ~IOnScreenKeyboard() = default;

    virtual bool IsVisible() = 0;
    virtual void Hide() = 0;
};

// Null until the shell installs it.
IOnScreenKeyboard* GetOnScreenKeyboard();
// Installs (or, with null, removes) the keyboard; main thread.
void SetOnScreenKeyboard(IOnScreenKeyboard* keyboard);
