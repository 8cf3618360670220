#pragma once
// The input source of the headless host: the scripted touches (none unless
// a test run gives fingers), the identity attitude,
// the game controllers SDL finds, no mouse and the host's keyboard
// controller (none until the shell installs one); the screen height is
// whatever the shell's screen reports (a function the shell hands over).
#include "Platform/Host/InputSource.h"
#include "Platform/Host/ScriptedTouches.h"
#include "Platform/Host/Window/HostGameControllers.h"

class HeadlessInputSource : public IInputSource
{
public:
    typedef int32_t (*ScreenHeightFunction)();
    explicit HeadlessInputSource(ScreenHeightFunction screenHeight) : m_ScreenHeight(screenHeight) {}

    int32_t GetTouchCount() const override { return int32_t(m_Touches.GetTouches().size()); }
    bool GetTouch(int32_t index, TouchRecord& touch) const override
    {
        if (index < 0 || index >= GetTouchCount())
            return false;
        touch = m_Touches.GetTouches()[size_t(index)];
        return true;
    }
    int32_t GetActiveTouchCount() const override
    {
        int32_t count = 0;
        for (const TouchRecord& touch : m_Touches.GetTouches())
            if (touch.phase != kTouchEnded && touch.phase != kTouchCanceled)
                ++count;
        return count;
    }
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

    ScriptedTouches& Touches() { return m_Touches; }

private:
    ScreenHeightFunction m_ScreenHeight;
    ScriptedTouches m_Touches;
};
