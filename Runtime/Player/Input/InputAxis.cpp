/*
 * Computes the value of one virtual axis per frame from keys, mouse movement or a joystick, and
 * transfers the axis settings. Update picks the branch by type and leaves two results: value,
 * which is smoothed or scaled, and rawValue, the plain reading. Key axes build on the value of the
 * previous frame, while mouse and joystick axes compute it afresh. The name and its hash must
 * change together, as lookups compare both.
 */
#include "Runtime/Player/Input/InputAxis.h"

#include <algorithm>
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

uint32_t HashAxisName(const core::string& name)
{
    uint32_t hash = 2166136261u;
    // The cast to uint8_t keeps bytes from 0x80 up from being sign-extended where char is signed;
    // the product wraps at 32 bits.
    for (size_t i = 0; i < name.size(); ++i)
        hash = (hash ^ uint8_t(name[i])) * 16777619u;
    return hash;
}

// m_NameHash reads m_Name in its initializer, so m_Name must stay declared before it.
InputAxis::InputAxis()
    : positiveButton(0)
    , negativeButton(0)
    , altPositiveButton(0)
    , altNegativeButton(0)
    , joyNum(0)
    , type(kAxisKeyOrMouseButton)
    , value(0.0f)
    , rawValue(0.0f)
    , axis(0)
    , gravity(0.0f)
    , dead(0.001f)
    , sensitivity(0.1f)
    , snap(false)
    , invert(false)
    , m_NameHash(HashAxisName(m_Name))
{
}

InputAxis::InputAxis(const char* name)
    : InputAxis()
{
    SetName(core::string(name));
}

void InputAxis::SetName(const core::string& name)
{
    m_Name = name;
    m_NameHash = HashAxisName(m_Name);
}

bool InputAxis::IsAnyButtonHeld(const InputManager& input) const
{
    return input.GetKey(positiveButton) || input.GetKey(negativeButton) || input.GetKey(altPositiveButton)
        || input.GetKey(altNegativeButton);
}

bool InputAxis::IsAnyButtonDown(const InputManager& input) const
{
    return input.GetKeyDown(positiveButton) || input.GetKeyDown(negativeButton) || input.GetKeyDown(altPositiveButton)
        || input.GetKeyDown(altNegativeButton);
}

void InputAxis::Update(const InputManager& input, float dt)
{
    // The stored value of an inverted axis is negated between frames.
    if (invert)
        value = -value;
    switch (type)
    {
    case kAxisKeyOrMouseButton:
        UpdateKeys(input, dt);
        break;
    case kAxisMouseMovement:
        rawValue = ReadMouse(input);
        // No dt here: the mouse delta is already the movement of one frame.
        value = rawValue * sensitivity;
        break;
    case kAxisJoystick:
        UpdateJoystick(input);
        break;
    default:
        break;
    }
    // Back to the inverted sign. Without the negation at the top, a key axis would flip sign on
    // each frame it held its value.
    if (invert)
    {
        value = -value;
        rawValue = -rawValue;
    }
}

void InputAxis::UpdateKeys(const InputManager& input, float dt)
{
    const bool positive = input.GetKey(positiveButton) || input.GetKey(altPositiveButton);
    const bool negative = input.GetKey(negativeButton) || input.GetKey(altNegativeButton);
    rawValue = 0.0f;
    // Opposite keys give a raw value of 0 but leave value where it was; gravity does not act.
    if (positive && negative)
        return;
    if (positive)
    {
        // With snap, a reversal spends one frame at exactly 0 before value moves the new way.
        if (snap && value < 0.0f)
            value = 0.0f;
        else
        {
            // While value is still on the other side of 0, gravity adds to the push: at -0.5 with
            // sensitivity 3, gravity 3 and dt 0.02 it goes to -0.38.
            value += sensitivity * dt;
            if (value < 0.0f)
                value += gravity * dt;
        }
        value = std::min(value, 1.0f);
        rawValue = 1.0f;
    }
    else if (negative)
    {
        if (snap && value > 0.0f)
            value = 0.0f;
        else
        {
            value -= sensitivity * dt;
            if (value > 0.0f)
                value -= gravity * dt;
        }
        value = std::max(value, -1.0f);
        rawValue = -1.0f;
    }
    else if (gravity != 0.0f)
    {
        // Towards 0 without crossing it.
        const float step = gravity * dt;
        if (value > 0.0f)
            value = value > step ? value - step : 0.0f;
        else if (value < 0.0f)
            value = -value > step ? value + step : 0.0f;
    }
}

float InputAxis::ReadMouse(const InputManager& input) const
{
    switch (axis)
    {
    case 0:
        return input.GetMouseDelta().x;
    case 1:
        return input.GetMouseDelta().y;
    case 3:
        return input.GetScrollDelta().x;
    // Axis 2 and every other number read the vertical scroll.
    default:
        return input.GetScrollDelta().y;
    }
}

void InputAxis::UpdateJoystick(const InputManager& input)
{
    rawValue = input.GetJoystickPosition(joyNum, axis);
    // Limits come first, then the dead zone, then a rescale so that the output starts from 0 at
    // its edge: with dead 0.19 and sensitivity 1, a reading of 0.595 gives 0.405 / 0.81 = 0.5.
    const float v = rawValue * sensitivity;
    if (v > 1.0f)
        value = 1.0f;
    else if (v < -1.0f)
        value = -1.0f;
    else if (v > -dead && v < dead)
        value = 0.0f;
    else if (v > 0.0f)
        value = (v - dead) / (1.0f - dead);
    else
        value = -((-v - dead) / (1.0f - dead));
}

// A button as its key name; codes without a name are written as "" and every
// unknown name reads as 0.
template<class TransferFunction>
static void TransferButton(TransferFunction& transfer, int32_t& code, const char* name)
{
    core::string keyName(KeyToString(code), kMemTempAlloc);
    transfer.Transfer(keyName, name);
    if constexpr (TransferFunction::kIsReading)
        code = StringToKey(keyName);
}

template<class TransferFunction>
void InputAxis::Transfer(TransferFunction& transfer)
{
    // The hash is not stored, so reading a name must recompute it or lookups by name would miss
    // the axis.
    transfer.Transfer(m_Name, "m_Name");
    if constexpr (TransferFunction::kIsReading)
        m_NameHash = HashAxisName(m_Name);
    transfer.Transfer(descriptiveName, "descriptiveName");
    transfer.Transfer(descriptiveNegativeName, "descriptiveNegativeName");
    TransferButton(transfer, negativeButton, "negativeButton");
    TransferButton(transfer, positiveButton, "positiveButton");
    TransferButton(transfer, altNegativeButton, "altNegativeButton");
    TransferButton(transfer, altPositiveButton, "altPositiveButton");
    transfer.Transfer(gravity, "gravity");
    transfer.Transfer(dead, "dead");
    transfer.Transfer(sensitivity, "sensitivity");
    transfer.Transfer(snap, "snap");
    transfer.Transfer(invert, "invert");
    // Pads after the two bools before the 32-bit fields.
    transfer.Align();
    transfer.Transfer(type, "type");
    transfer.Transfer(axis, "axis");
    transfer.Transfer(joyNum, "joyNum");
}

INSTANTIATE_TEMPLATE_TRANSFER(InputAxis)
