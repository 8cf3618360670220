#pragma once
// InputAxis: one named virtual axis ("Horizontal", "Fire1", ...). Keyboard
// axes move their value towards the held buttons, mouse and joystick axes
// read their device once per frame.
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class InputManager;

enum InputAxisType : int32_t
{
    kAxisKeyOrMouseButton = 0,
    kAxisMouseMovement = 1,
    kAxisJoystick = 2
};

class InputAxis
{
public:
    InputAxis();
    explicit InputAxis(const char* name);
    virtual ~InputAxis() = default;

    // One frame of the axis, dt the active delta time.
    virtual void Update(const InputManager& input, float dt);

    const core::string& GetName() const { return m_Name; }
    // FNV-1a of the name's bytes.
    uint32_t GetNameHash() const { return m_NameHash; }
    void SetName(const core::string& name);

    // Zero value and raw value.
    void ResetValues() { value = 0.0f; rawValue = 0.0f; }
    // Whether one of the four buttons is held now or went down this frame.
    bool IsAnyButtonHeld(const InputManager& input) const;
    // Whether one of the four buttons went down this frame.
    bool IsAnyButtonDown(const InputManager& input) const;

    static const char* GetTypeString() { return "InputAxis"; }
    // Buttons are stored by name.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    core::string descriptiveName;
    core::string descriptiveNegativeName;
    int32_t positiveButton;
    int32_t negativeButton;
    int32_t altPositiveButton;
    int32_t altNegativeButton;
    // 0 the combined joystick, 1-11 one joystick.
    int32_t joyNum;
    int32_t type;
    float value;
    float rawValue;
    int32_t axis;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;

private:
    void UpdateKeys(const InputManager& input, float dt);
    float ReadMouse(const InputManager& input) const;
    void UpdateJoystick(const InputManager& input);

    core::string m_Name;
    uint32_t m_NameHash;
};

// FNV-1a over the name's bytes.
uint32_t HashAxisName(const core::string& name);
