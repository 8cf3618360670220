#pragma once
// InputManager: the state of keys and buttons, the pointer, the joysticks and
// the named virtual axes that scripts query. The platform layer feeds it
// during the frame; at the start of a frame every axis moves towards its
// buttons or reads its device, and near the end the per-frame state (keys
// pressed or released this frame, pointer and scroll movement) is cleared.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Platform/Host/InputSource.h"
#include "Runtime/Player/Input/InputAxis.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

enum : int32_t
{
    kInputManagerSlot = 1,
    // Index 0 is the combined joystick, 1-11 the joysticks themselves.
    kJoystickCount = 12,
    kJoystickAxisCount = 28
};

class InputManager : public GlobalGameManager
{
public:
    typedef std::vector<InputAxis, stl_allocator<InputAxis, kMemInput> > Axes;

    InputManager(MemoryLabel label, ObjectCreationMode mode);
    ~InputManager() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Loaded settings start from a clean input state.
    void CheckConsistency() override;
    // The default axes, no composition text.
    void Reset() override;

    // Fed by the platform layer. A code outside 0-569 is ignored.
    void SetKeyState(int32_t code, bool down);
    // Out-of-range indices are ignored.
    void SetJoystickPosition(int32_t joystick, int32_t axis, float value);
    // Turns the host's touches into mouse buttons 0-2, the mouse position and
    // the display's pointer events.
    void SimulateMouseWithTouches(int32_t display);

    // Frame steps: merges the joysticks and updates every axis (while the
    // world plays); clears the per-frame key sets and movement.
    void NewFrame();
    void EndFrame();
    // The text-field guard: the first is called after the fixed-step loop,
    // the second near the end of the frame resets the axes when a text field
    // took the keyboard in between.
    void RememberTextFieldInput() { m_TextFieldInputBeforeGUI = m_TextFieldInput; }
    void ResetAxesIfTextFieldTookKeyboard();

    // Key queries; false for codes outside 0-569.
    bool GetKey(int32_t code) const;
    bool GetKeyDown(int32_t code) const;
    bool GetKeyUp(int32_t code) const;
    bool GetAnyKey() const;
    bool GetAnyKeyDown() const;
    // Among the axes of the name, the value of largest magnitude (the first
    // wins a tie); 0 without one.
    float GetAxis(const core::string& name) const;
    // As GetAxis, with the raw value of keyboard axes.
    float GetAxisRaw(const core::string& name) const;
    bool GetButton(const core::string& name) const;
    // Keyboard axes only.
    bool GetButtonDown(const core::string& name) const;
    // 0 out of range.
    float GetJoystickPosition(int32_t joystick, int32_t axis) const;
    // The names of the joysticks the platform layer reported to the
    // manager, appended to names.
    void GetJoystickNames(JoystickNames& names) const { names.insert(names.end(), m_JoystickNames.begin(), m_JoystickNames.end()); }
    void SetJoystickNames(const JoystickNames& names) { m_JoystickNames = names; }
    // Zeroes every axis, key set, joystick value and the movement; the
    // mouse position stays.
    void ResetInputAxes();
    // Touches are always supported.
    bool IsTouchSupported() const { return true; }

    void MakeDefaultAxes();
    // "Submit", "Submit" and "Cancel".
    void AddSubmitCancelAxes();
    Axes& GetAxes() { return m_Axes; }

    const Vector2f& GetMouseDelta() const { return m_MouseDelta; }
    void SetMouseDelta(const Vector2f& delta) { m_MouseDelta = delta; }
    const Vector2f& GetScrollDelta() const { return m_ScrollDelta; }
    void SetScrollDelta(const Vector2f& delta) { m_ScrollDelta = delta; }
    const Vector2f& GetMousePosition() const { return m_MousePosition; }
    void SetMousePosition(const Vector2f& position) { m_MousePosition = position; }

    const core::string& GetCompositionString() const { return m_CompositionString; }
    void SetCompositionString(const core::string& text) { m_CompositionString = text; }
    const Vector2f& GetCompositionCursorPos() const { return m_CompositionCursorPos; }
    void SetCompositionCursorPos(const Vector2f& position) { m_CompositionCursorPos = position; }
    bool GetTextFieldInput() const { return m_TextFieldInput; }
    void SetTextFieldInput(bool on) { m_TextFieldInput = on; }
    int32_t GetIMECompositionMode() const { return m_IMECompositionMode; }
    void SetIMECompositionMode(int32_t mode) { m_IMECompositionMode = mode; }
    bool GetSimulateMouseWithTouches() const { return m_SimulateMouseWithTouches; }
    void SetSimulateMouseWithTouches(bool on) { m_SimulateMouseWithTouches = on; }

    // The two quit-request bytes the frame driver reads after each frame;
    // the exit request is tested first. A quit request sets both.
    bool GetShouldStop() const { return m_QuitRequest[0]; }
    bool GetShouldExit() const { return m_QuitRequest[1]; }
    void RequestQuit() { m_QuitRequest[0] = true; m_QuitRequest[1] = true; }
    // A script's answer to a quit request: the quit does not happen.
    void CancelQuit() { m_QuitRequest[0] = false; m_QuitRequest[1] = false; }

    // Version 2: "m_Axes"; version 1 data gains the submit and cancel axes.
    DECLARE_OBJECT_SERIALIZE()

private:
    // False for a code outside 0-569.
    bool KeyBit(const uint32_t* set, int32_t code) const;
    float FindAxisValue(const core::string& name, bool rawKeys) const;

    Axes m_Axes;
    uint32_t* m_CurrentKeys;
    uint32_t* m_KeysDown;
    uint32_t* m_KeysUp;
    Vector2f m_MouseDelta;
    Vector2f m_ScrollDelta;
    Vector2f m_MousePosition;
    float m_Joysticks[kJoystickCount][kJoystickAxisCount];
    JoystickNames m_JoystickNames;
    core::string m_CompositionString;
    Vector2f m_CompositionCursorPos;
    bool m_TextFieldInput;
    bool m_TextFieldInputBeforeGUI;
    int32_t m_IMECompositionMode;
    // Stop, then exit.
    bool m_QuitRequest[2];
    bool m_SimulateMouseWithTouches;
    // What the last touch simulation saw.
    int32_t m_SimulatedTouchCount;
    Vector2f m_LastTouchPosition;
};

// The manager of slot 1; null when none exists. Inline: five frame steps
// ask for it every frame.
inline InputManager* GetInputManager() { return static_cast<InputManager*>(GetGlobalManager(kInputManagerSlot)); }

// Attaches the class's factory and hooks (the key-name map); the player's
// class registration calls it.
void RegisterInputManagerClass();
