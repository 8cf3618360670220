/*
 * Turns device state into values that callers ask for by key code or axis name. SetKeyState and
 * SetJoystickPosition take in changes, and SimulateMouseWithTouches adds a mouse made from touches
 * and passes it on to the GUI event queue. NewFrame then updates the axes from that state, so
 * input has to arrive before it to count in the same frame. EndFrame drops what belongs to one
 * frame only. Mouse buttons share the key sets with the keyboard.
 */
#include "Runtime/Player/Input/InputManager.h"

#include <cmath>
#include "Platform/Host/InputSource.h"
#include "Runtime/Core/Containers/BitArray.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Player/GUIEvents/GUIEventManager.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

// Rounds up to whole words: 33 codes would need 2. The spare bits of the last word must stay 0,
// since GetAnyKey tests whole words.
static const size_t kKeySetWords = (kKeyCodeCount + 31) / 32;
static const int32_t kSimulatedMouseButtons = 3;

static uint32_t* NewKeySet()
{
    uint32_t* words = static_cast<uint32_t*>(MallocWithLabel(kKeySetWords * sizeof(uint32_t), alignof(uint32_t), kMemDefault));
    ClearBitArray(words, kKeyCodeCount);
    return words;
}

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_CurrentKeys(NewKeySet())
    , m_KeysDown(NewKeySet())
    , m_KeysUp(NewKeySet())
    , m_Joysticks()
    , m_TextFieldInput(false)
    , m_TextFieldInputBeforeGUI(false)
    , m_IMECompositionMode(0)
    , m_QuitRequest()
    , m_SimulateMouseWithTouches(true)
    , m_SimulatedTouchCount(0)
{
    MakeDefaultAxes();
}

InputManager::~InputManager()
{
    FreeWithLabel(m_CurrentKeys, kMemDefault);
    FreeWithLabel(m_KeysDown, kMemDefault);
    FreeWithLabel(m_KeysUp, kMemDefault);
}

const TypeRecord* InputManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* InputManager::GetStaticTypeRecord()
{
    return &TypeRecords::InputManager;
}

void InputManager::CheckConsistency()
{
    GlobalGameManager::CheckConsistency();
    ResetInputAxes();
}

void InputManager::Reset()
{
    GlobalGameManager::Reset();
    // The constructor has already filled the list, so without this the defaults would stand in it
    // twice.
    m_Axes.clear();
    m_CompositionString.clear();
    MakeDefaultAxes();
}

void InputManager::SetKeyState(int32_t code, bool down)
{
    // Platform codes outside the sets are ignored.
    if (code < 0 || code >= kKeyCodeCount)
        return;
    // Only a change marks the down or up set, so repeated down reports count as one press. A press
    // and release within one frame leave both marks set and the key no longer current.
    const bool was = IsBitSet(m_CurrentKeys, size_t(code));
    if (down)
    {
        if (!was)
            SetBit(m_KeysDown, size_t(code));
        SetBit(m_CurrentKeys, size_t(code));
    }
    else
    {
        if (was)
            SetBit(m_KeysUp, size_t(code));
        ClearBit(m_CurrentKeys, size_t(code));
    }
}

void InputManager::SetJoystickPosition(int32_t joystick, int32_t axis, float value)
{
    if (joystick < 0 || joystick >= kJoystickCount || axis < 0 || axis >= kJoystickAxisCount)
        return;
    m_Joysticks[joystick][axis] = value;
}

float InputManager::GetJoystickPosition(int32_t joystick, int32_t axis) const
{
    if (joystick < 0 || joystick >= kJoystickCount || axis < 0 || axis >= kJoystickAxisCount)
        return 0.0f;
    return m_Joysticks[joystick][axis];
}

void InputManager::NewFrame()
{
    if (!IsGameWorldRunning())
        return;
    // The combined joystick takes, per axis, the value of largest magnitude.
    for (float& combined : m_Joysticks[0])
        combined = 0.0f;
    // Slot 0 is rebuilt here, so a value stored there directly lasts only until this point. With
    // 0.4 on one joystick and -0.7 on another, it reads -0.7. This must precede the axis updates,
    // as an axis with joyNum 0 reads slot 0.
    for (int32_t joystick = 1; joystick < kJoystickCount; ++joystick)
        for (int32_t axis = 0; axis < kJoystickAxisCount; ++axis)
            if (std::fabs(m_Joysticks[joystick][axis]) > std::fabs(m_Joysticks[0][axis]))
                m_Joysticks[0][axis] = m_Joysticks[joystick][axis];
    const TimeManager* time = GetTimeManager();
    const float dt = time != nullptr ? time->GetDeltaTime() : 0.0f;
    for (InputAxis& axis : m_Axes)
        axis.Update(*this, dt);
}

void InputManager::EndFrame()
{
    // The current keys stay, since a held key spans frames.
    ClearBitArray(m_KeysDown, kKeyCodeCount);
    ClearBitArray(m_KeysUp, kKeyCodeCount);
    m_MouseDelta = Vector2f();
    m_ScrollDelta = Vector2f();
}

void InputManager::ResetAxesIfTextFieldTookKeyboard()
{
    // Acts only when text input is on now but was off before the GUI, so a field that keeps the
    // keyboard does not reset the axes every frame.
    if (m_TextFieldInput && !m_TextFieldInputBeforeGUI)
        ResetInputAxes();
}

bool InputManager::KeyBit(const uint32_t* set, int32_t code) const
{
    return code >= 0 && code < kKeyCodeCount && IsBitSet(set, size_t(code));
}

bool InputManager::GetKey(int32_t code) const
{
    // Includes the down set so that a key pressed and released within one frame still reads as
    // held for that frame.
    return KeyBit(m_CurrentKeys, code) || KeyBit(m_KeysDown, code);
}

bool InputManager::GetKeyDown(int32_t code) const
{
    return KeyBit(m_KeysDown, code);
}

bool InputManager::GetKeyUp(int32_t code) const
{
    return KeyBit(m_KeysUp, code);
}

bool InputManager::GetAnyKey() const
{
    for (size_t i = 0; i < kKeySetWords; ++i)
        if ((m_CurrentKeys[i] | m_KeysDown[i]) != 0)
            return true;
    return false;
}

bool InputManager::GetAnyKeyDown() const
{
    for (size_t i = 0; i < kKeySetWords; ++i)
        if (m_KeysDown[i] != 0)
            return true;
    return false;
}

float InputManager::FindAxisValue(const core::string& name, bool rawKeys) const
{
    const uint32_t hash = HashAxisName(name);
    float best = 0.0f;
    // Several axes may share a name, such as the key and joystick rows of "Horizontal". The value
    // furthest from 0 wins, and the earlier axis wins a tie: 0.3 from keys and -0.8 from a
    // joystick give -0.8. An unknown name gives 0.
    for (const InputAxis& axis : m_Axes)
    {
        // The cheap hash test comes first; the names are still compared because two names can
        // share a hash.
        if (axis.GetNameHash() != hash || axis.GetName() != name)
            continue;
        // Raw applies to key axes only, so GetAxisRaw still returns the scaled value of mouse and
        // joystick axes.
        const float value = rawKeys && axis.type == kAxisKeyOrMouseButton ? axis.rawValue : axis.value;
        if (std::fabs(value) > std::fabs(best))
            best = value;
    }
    return best;
}

float InputManager::GetAxis(const core::string& name) const
{
    return FindAxisValue(name, false);
}

float InputManager::GetAxisRaw(const core::string& name) const
{
    return FindAxisValue(name, true);
}

bool InputManager::GetButton(const core::string& name) const
{
    const uint32_t hash = HashAxisName(name);
    for (const InputAxis& axis : m_Axes)
        if (axis.GetNameHash() == hash && axis.GetName() == name && axis.IsAnyButtonHeld(*this))
            return true;
    return false;
}

bool InputManager::GetButtonDown(const core::string& name) const
{
    const uint32_t hash = HashAxisName(name);
    // Mouse and joystick axes are skipped here, while GetButton accepts an axis of any type.
    for (const InputAxis& axis : m_Axes)
        if (axis.type == kAxisKeyOrMouseButton && axis.GetNameHash() == hash && axis.GetName() == name
            && axis.IsAnyButtonDown(*this))
            return true;
    return false;
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.ResetValues();
    // This clears mouse buttons too. A key that is still physically down counts as a new press at
    // its next down report.
    ClearBitArray(m_CurrentKeys, kKeyCodeCount);
    ClearBitArray(m_KeysDown, kKeyCodeCount);
    ClearBitArray(m_KeysUp, kKeyCodeCount);
    for (auto& joystick : m_Joysticks)
        for (float& value : joystick)
            value = 0.0f;
    m_MouseDelta = Vector2f();
    m_ScrollDelta = Vector2f();
}

void InputManager::SimulateMouseWithTouches(int32_t display)
{
    const IInputSource* source = GetInputSource();
    const int32_t active = source != nullptr ? source->GetActiveTouchCount() : 0;
    bool pressed[kSimulatedMouseButtons];
    for (int32_t i = 0; i < kSimulatedMouseButtons; ++i)
    {
        // Two active touches hold buttons 0 and 1. A button is released only if the touches of the
        // last call reached it, which leaves a button pressed by another source alone.
        pressed[i] = i < active;
        if (!m_SimulateMouseWithTouches)
            continue;
        if (pressed[i])
            SetKeyState(kFirstMouseButtonKey + i, true);
        else if (i < m_SimulatedTouchCount)
            SetKeyState(kFirstMouseButtonKey + i, false);
    }
    m_SimulatedTouchCount = active;

    const int32_t count = source != nullptr ? source->GetTouchCount() : 0;
    if (count > 0)
    {
        // The mean of the direct touches: an indirect touch must not pull
        // the pointer towards the origin.
        Vector2f sum;
        int32_t summed = 0;
        TouchRecord touch;
        for (int32_t i = 0; i < count; ++i)
            if (source->GetTouch(i, touch) && touch.type != kTouchIndirect)
            {
                sum += touch.position;
                ++summed;
            }
        if (summed > 0)
        {
            const Vector2f position = sum / float(summed);
            m_MousePosition = position;
            // The delta runs from the last touch position, not from the pointer, and must be
            // computed before that position is overwritten. A second finger shifts the mean: 110
            // alone, then 110 and 130, moves the pointer by 10 to 120.
            m_MouseDelta = position - m_LastTouchPosition;
            m_LastTouchPosition = position;
        }
        m_ScrollDelta = Vector2f();
    }

    // Runs even when the key simulation is off, and last, as the events copy the position and
    // delta set above.
    if (GUIEventManager* events = GetGUIEventManager())
        events->QueuePointerEvents(*this, display, pressed);
}

// One row of the built-in axis tables; type holds an InputAxisType value and axis the device axis
// number. joyNum has no column, so every default axis keeps 0, the combined joystick.
struct DefaultAxisRow
{
    const char* name;
    int32_t type;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    int32_t axis;
    float gravity;
    float dead;
    float sensitivity;
    bool snap;
    bool invert;
};

// Names repeat across rows, and lookups by name search all of them. Gravity and sensitivity 1000
// make a button jump between 0 and 1 at once: at dt 0.02 the step is 20, cut to 1. The key row of
// "Horizontal", at 3, needs a third of a second.
static const DefaultAxisRow kDefaultAxes[] = {
    { "Horizontal", 0, "right", "left", "d", "a", 0, 3.0f, 0.001f, 3.0f, true, false },
    { "Vertical", 0, "up", "down", "w", "s", 0, 3.0f, 0.001f, 3.0f, true, false },
    { "Fire1", 0, "left ctrl", "", "mouse 0", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
    { "Fire2", 0, "left alt", "", "mouse 1", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
    { "Fire3", 0, "left shift", "", "mouse 2", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
    { "Jump", 0, "space", "", "", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
    { "Mouse X", 1, "", "", "", "", 0, 0.0f, 0.0f, 0.1f, false, false },
    { "Mouse Y", 1, "", "", "", "", 1, 0.0f, 0.0f, 0.1f, false, false },
    { "Mouse ScrollWheel", 1, "", "", "", "", 2, 0.0f, 0.0f, 0.1f, false, false },
    { "Horizontal", 2, "", "", "", "", 0, 0.0f, 0.19f, 1.0f, false, false },
    { "Vertical", 2, "", "", "", "", 1, 0.0f, 0.19f, 1.0f, false, true },
    { "Fire1", 0, "joystick button 0", "", "", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
    { "Fire2", 0, "joystick button 1", "", "", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
    { "Fire3", 0, "joystick button 2", "", "", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
    { "Jump", 0, "joystick button 3", "", "", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
};

// A table of its own because Transfer adds just these rows to older data.
static const DefaultAxisRow kSubmitCancelAxes[] = {
    { "Submit", 0, "return", "", "joystick button 0", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
    { "Submit", 0, "enter", "", "space", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
    { "Cancel", 0, "escape", "", "joystick button 1", "", 0, 1000.0f, 0.001f, 1000.0f, false, false },
};

template<size_t Count>
static void AppendAxes(InputManager::Axes& axes, const DefaultAxisRow (&rows)[Count])
{
    for (const DefaultAxisRow& row : rows)
    {
        InputAxis axis(row.name);
        axis.type = row.type;
        axis.positiveButton = StringToKey(core::string(row.positive));
        axis.negativeButton = StringToKey(core::string(row.negative));
        axis.altPositiveButton = StringToKey(core::string(row.altPositive));
        axis.altNegativeButton = StringToKey(core::string(row.altNegative));
        axis.axis = row.axis;
        axis.gravity = row.gravity;
        axis.dead = row.dead;
        axis.sensitivity = row.sensitivity;
        axis.snap = row.snap;
        axis.invert = row.invert;
        axes.push_back(axis);
    }
}

void InputManager::MakeDefaultAxes()
{
    AppendAxes(m_Axes, kDefaultAxes);
    AddSubmitCancelAxes();
}

void InputManager::AddSubmitCancelAxes()
{
    AppendAxes(m_Axes, kSubmitCancelAxes);
}

template<class TransferFunction>
void InputManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    // For data of version 1 or lower the Submit and Cancel axes are added after this read, so that
    // they join the loaded list at its end.
    transfer.Transfer(m_Axes, "m_Axes");
    if constexpr (TransferFunction::kIsReading)
        if (transfer.IsVersionSmallerOrEqual(1))
            AddSubmitCancelAxes();
}

IMPLEMENT_OBJECT_SERIALIZE(InputManager)

void RegisterInputManagerClass()
{
    SetClassFactory(TypeRecords::InputManager, &ObjectFactoryOf<InputManager>, sizeof(InputManager));
    // These hooks tie the key name map to the class; constructing an InputManager already looks up
    // key names for its default axes.
    SetClassHooks(TypeRecords::InputManager, &CreateKeyNameMap, nullptr, &DestroyKeyNameMap);
}
