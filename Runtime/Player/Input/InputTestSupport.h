#pragma once
// Test support for input: a host input source whose touches, screen
// height, attitude, controllers and on-screen keyboard a test scripts,
// installed for its scope, and a fresh input manager in its slot.
#include <functional>
#include <vector>
#include "Platform/Host/InputSource.h"
#include "Runtime/Objects/Managers/ScopedManagerTestSupport.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Player/Input/InputManager.h"

// A keyboard controller that records what it was asked and answers what the
// test set.
class TestKeyboardController : public IKeyboardController
{
public:
    void Open(const OnScreenKeyboard& request, const char* text) override
    {
        if (onOpen)
            onOpen(request);
        opened.push_back(request);
        this->text = text;
        active = true;
        done = canceled = false;
    }
    core::string GetText() const override { return text; }
    void SetText(const char* value) override { text = value; }
    bool IsActive() const override { return active; }
    bool IsDone() const override { return done; }
    bool WasCanceled() const override { return canceled; }
    void Show() override { active = true; }
    void Hide() override { active = false; }
    void GetSelection(int32_t& start, int32_t& length) const override
    {
        start = selectionStart;
        length = selectionLength;
    }
    // The wish reaches the test source's inputHidden instead.
    void SetInputHidden(bool) override {}

    // Runs before a request is taken; may raise into the calling script.
    std::function<void(const OnScreenKeyboard&)> onOpen;
    std::vector<OnScreenKeyboard> opened;
    core::string text;
    bool active = false;
    bool done = false;
    bool canceled = false;
    int32_t selectionStart = 0;
    int32_t selectionLength = 0;
};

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

    Quaternionf GetGyroAttitude() const override { return attitude; }
    int32_t GetMainGyroIndex() const override { return 0; }
    void GetJoystickNames(JoystickNames& names) const override { names = joystickNames; }
    bool IsMousePresent() const override { return false; }
    void ResetInputAxes() override {}
    IKeyboardController* GetKeyboardController() override { return hasKeyboard ? &keyboard : nullptr; }
    void SetKeyboardInputHidden(bool hidden) override { inputHidden = hidden; }

    std::vector<TouchRecord> touches;
    int32_t screenHeight = 0;
    Quaternionf attitude;
    JoystickNames joystickNames;
    // The controller exists only while this is set.
    bool hasKeyboard = false;
    TestKeyboardController keyboard;
    bool inputHidden = false;

private:
    IInputSource* m_Previous;
};

inline TouchRecord Touch(float x, float y, int32_t phase = kTouchMoved, int32_t tapCount = 1, int32_t type = kTouchDirect)
{
    TouchRecord touch;
    touch.position = Vector2f(x, y);
    touch.tapCount = tapCount;
    touch.phase = phase;
    touch.type = type;
    return touch;
}

class ScopedInputManager : public ScopedGlobalManager<InputManager>
{
public:
    ScopedInputManager() : ScopedGlobalManager(kInputManagerSlot, &TypeRecords::InputManager) {}
};
