#pragma once
// The input source of the headless host: no touches, the identity attitude,
// the game controllers SDL finds, no mouse and the host's keyboard
// controller (none until the shell installs one); the screen height is
// whatever the shell's screen reports (a function the shell hands over).
#include "Platform/Host/InputSource.h"
#include "Platform/Host/Window/HostGameControllers.h"

class HeadlessInputSource : public IInputSource
{
public:
    typedef int32_t (*ScreenHeightFunction)();
    explicit HeadlessInputSource(ScreenHeightFunction screenHeight) : m_ScreenHeight(screenHeight) {}

    int32_t GetTouchCount() const override { return 0; }
    bool GetTouch(int32_t, TouchRecord&) const override { return false; }
    int32_t GetActiveTouchCount() const override { return 0; }
    int32_t GetScreenHeight() const override { return m_ScreenHeight != nullptr ? m_ScreenHeight() : 0; }

    Quaternionf GetGyroAttitude() const override { return Quaternionf(); }
    int32_t GetMainGyroIndex() const override { return 0; }
    void GetJoystickNames(JoystickNames& names) const override { HostGameControllers::GetJoystickNames(names); }
    bool IsMousePresent() const override { return false; }
    void ResetInputAxes() override {}

    IKeyboardController* GetKeyboardController() override { return GetHostKeyboardController(); }
    void SetKeyboardInputHidden(bool hidden) override
    {
        if (IKeyboardController* keyboard = GetHostKeyboardController())
            keyboard->SetInputHidden(hidden);
    }

private:
    ScreenHeightFunction m_ScreenHeight;
};
