#pragma once
// Test support for input: a host input source whose touches and screen
// height a test sets, installed for its scope, and a fresh input manager in
// its slot.
#include <vector>
#include "Platform/Host/InputSource.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Input/InputManager.h"

class TestInputSource : public IInputSource
{
public:
    TestInputSource() : m_Previous(GetInputSource()) { SetInputSource(this); }
    ~TestInputSource() override { SetInputSource(m_Previous); }
    TestInputSource(const TestInputSource&) = delete;
    TestInputSource& operator=(const TestInputSource&) = delete;

    int32_t GetTouchCount() const override { return int32_t(touches.size()); }
    bool GetTouch(int32_t index, TouchRecord& touch) const override
    {
        if (index < 0 || index >= GetTouchCount())
            return false;
        touch = touches[size_t(index)];
        return true;
    }
    int32_t GetActiveTouchCount() const override
    {
        int32_t count = 0;
        for (const TouchRecord& touch : touches)
            if (touch.phase != kTouchEnded && touch.phase != kTouchCanceled && touch.type != kTouchIndirect)
                ++count;
        return count;
    }
    int32_t GetScreenHeight() const override { return screenHeight; }

    std::vector<TouchRecord> touches;
    int32_t screenHeight = 0;

private:
    IInputSource* m_Previous;
};

inline TouchRecord Touch(float x, float y, int32_t phase = kTouchMoved, int32_t tapCount = 1, int32_t type = kTouchDirect)
{
    return TouchRecord{ Vector2f(x, y), tapCount, phase, type };
}

class ScopedInputManager : public ScopedGlobalManager<InputManager>
{
public:
    ScopedInputManager() : ScopedGlobalManager(kInputManagerSlot, &TypeRecords::InputManager) {}
};
