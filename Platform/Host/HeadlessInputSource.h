#pragma once
// The input source of the headless host: no touches; the screen height is
// whatever the shell's screen reports (a function the shell hands over).
#include "Platform/Host/InputSource.h"

class HeadlessInputSource : public IInputSource
{
public:
    typedef int32_t (*ScreenHeightFunction)();
    explicit HeadlessInputSource(ScreenHeightFunction screenHeight) : m_ScreenHeight(screenHeight) {}

    int32_t GetTouchCount() const override { return 0; }
    bool GetTouch(int32_t, TouchRecord&) const override { return false; }
    int32_t GetActiveTouchCount() const override { return 0; }
    int32_t GetScreenHeight() const override { return m_ScreenHeight != nullptr ? m_ScreenHeight() : 0; }

private:
    ScreenHeightFunction m_ScreenHeight;
};
