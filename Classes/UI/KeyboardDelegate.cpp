/*
 * Holds the state of the on-screen keyboard: the text as code points, its selection, the status
 * flags and the frames of keyboard and editor. Open stores a request and queues Show; typed text
 * is taken only from Show until HideUI, while m_FirstResponder is set. Frame reports place the
 * editor above the keyboard, and both kinds of hide, by the user or by the system, end in
 * SystemHideKeyboard. The wish to hide the input belongs to the file, so it carries over from one
 * request to the next.
 */
#include "Classes/UI/KeyboardDelegate.h"

#include <algorithm>
#include "Classes/Engine/PlatformEvents.h"
#include "Platform/Host/DeviceDescription.h"

namespace
{
// The scripts' hide-input wish, shared by every request, and whether it
// changed since the keyboard last applied it.
bool s_HideInputWish = false;
bool s_HideInputWishChanged = false;

const int64_t kKeyboardTypeURL = 3;
const int64_t kKeyboardTypeEmail = 7;
const float kToolbarHeight = 40.0f;

// The queue takes a plain function, so the show finds the keyboard through Instance().
void ShowInstance() { KeyboardDelegate::Instance().Show(); }

// The UTF-16 length of code points [begin, end): scripts count in units.
int32_t UnitCount(const CodePoints& text, size_t begin, size_t end)
{
    int32_t units = 0;
    // A code point above 0xFFFF is a surrogate pair in UTF-16: "a" followed by U+1D11E counts 1 +
    // 2 = 3 units.
    for (size_t i = begin; i < end; ++i)
        units += text[i] > 0xFFFF ? 2 : 1;
    return units;
}
}

bool operator==(const KeyboardRect& a, const KeyboardRect& b)
{
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

KeyboardDelegate::KeyboardDelegate(ScreenDPIFunction screenDPI) : m_ScreenDPI(screenDPI) {}

KeyboardDelegate& KeyboardDelegate::Instance()
{
    static KeyboardDelegate s_Instance(&GetScreenDPI);
    return s_Instance;
}

KeyboardParams KeyboardDelegate::ParamsOf(const OnScreenKeyboard& request, const char* text)
{
    KeyboardParams params;
    params.text = text != nullptr ? text : "";
    params.placeholder = request.placeholder;
    // Types outside the eight the system knows fall back to the default one.
    params.keyboardType = request.keyboardType >= 0 && request.keyboardType <= 7 ? request.keyboardType : 0;
    params.autocorrectionType = request.autocorrection ? 0 : 1;
    params.appearance = request.alert ? 1 : 0;
    params.multiline = request.multiline;
    params.secure = request.secure;
    return params;
}

void KeyboardDelegate::Open(const OnScreenKeyboard& request, const char* text)
{
    SetKeyboardParams(ParamsOf(request, text));
    QueueKeyboardShow(&ShowInstance);
}

void KeyboardDelegate::SetKeyboardParams(const KeyboardParams& params)
{
    // The old request must be hidden before m_Params is replaced, because SystemHideKeyboard reads
    // its multiline flag. Hide also sets m_Done, which is cleared again below.
    if (m_Active)
        Hide();
    m_Params = params;
    m_Autocapitalization = params.keyboardType == kKeyboardTypeURL || params.keyboardType == kKeyboardTypeEmail
        ? kAutocapitalizationNone : kAutocapitalizationSentences;
    m_Text = DecodeUTF8(params.text.c_str());
    // The caret at the end of the document.
    m_SelectionStart = m_Text.size();
    m_SelectionLength = 0;
    // Depends on the keyboard type, so it follows the assignment of m_Params.
    ShouldHideInput(s_HideInputWish);
    m_Done = false;
    m_Canceled = false;
    m_Active = true;
}

core::string KeyboardDelegate::GetText() const
{
    // Cancelling leaves the edits in m_Text; only the answer goes back to the opening text.
    if (m_Canceled)
        return m_Params.text;
    std::vector<char> bytes;
    for (uint32_t codePoint : m_Text)
        AppendUTF8(codePoint, bytes);
    return core::string(bytes.data(), bytes.size());
}

void KeyboardDelegate::SetText(const char* text)
{
    m_Text = DecodeUTF8(text);
    m_SelectionStart = m_Text.size();
    m_SelectionLength = 0;
}

void KeyboardDelegate::Show()
{
    // The editor waits hidden until the system reports its keyboard's frame.
    m_EditViewHidden = true;
    m_FirstResponder = true;
    // The system's keyboard would now report itself shown; the desktop's
    // has no frame to report, only that it is active again.
    m_Active = true;
}

void KeyboardDelegate::HideUI()
{
    m_FirstResponder = false;
    m_EditViewHidden = true;
}

void KeyboardDelegate::Hide()
{
    // Comes first because it clears m_FirstResponder: with that still set, SystemHideKeyboard
    // would keep a multi-line editor active.
    HideUI();
    // Giving up the editor makes the system hide its keyboard; the desktop
    // has no system keyboard to report it, so the keyboard reports itself.
    SystemHideKeyboard();
    // Set during a rotation too, when SystemHideKeyboard returns early and leaves m_Active as it
    // was.
    m_Done = true;
}

void KeyboardDelegate::TextInputCancel()
{
    m_Canceled = true;
    Hide();
}

void KeyboardDelegate::PressReturn()
{
    if (!m_FirstResponder)
        return;
    if (m_Params.multiline)
        InsertText("\n");
    else
        Hide();
}

void KeyboardDelegate::ReplaceSelection(const CodePoints& text)
{
    // Both ends are clamped to the text, so a stale selection cannot reach past it. With "abcd",
    // start 1 and length 2, inserting "X" erases "bc" and gives "aXd" with the caret at 2.
    const size_t start = std::min(m_SelectionStart, m_Text.size());
    const size_t end = std::min(start + m_SelectionLength, m_Text.size());
    m_Text.erase(m_Text.begin() + start, m_Text.begin() + end);
    m_Text.insert(m_Text.begin() + start, text.begin(), text.end());
    m_SelectionStart = start + text.size();
    m_SelectionLength = 0;
}

bool KeyboardDelegate::InsertText(const char* utf8)
{
    if (!m_FirstResponder)
        return false;
    const CodePoints text = DecodeUTF8(utf8);
    // One emoji refuses the whole insertion, not just that character.
    if (ContainsEmoji(text))
        return false;
    // The one-line editor keeps to one line.
    if (!m_Params.multiline && std::find(text.begin(), text.end(), uint32_t('\n')) != text.end())
        return false;
    ReplaceSelection(text);
    return true;
}

void KeyboardDelegate::DeleteBackward()
{
    if (!m_FirstResponder)
        return;
    // Without a selection the code point before the caret is selected and then removed: a caret at
    // 3 becomes start 2, length 1, and ends at 2. At the start of the text there is nothing to
    // remove.
    if (m_SelectionLength == 0)
    {
        if (m_SelectionStart == 0)
            return;
        --m_SelectionStart;
        m_SelectionLength = 1;
    }
    ReplaceSelection(CodePoints());
}

void KeyboardDelegate::GetSelection(int32_t& start, int32_t& length) const
{
    const size_t first = std::min(m_SelectionStart, m_Text.size());
    const size_t last = std::min(first + m_SelectionLength, m_Text.size());
    start = UnitCount(m_Text, 0, first);
    length = UnitCount(m_Text, first, last);
}

void KeyboardDelegate::SetInputHidden(bool hidden)
{
    // Recorded even while no keyboard is active; the next request then applies it in
    // SetKeyboardParams.
    s_HideInputWish = hidden;
    s_HideInputWishChanged = true;
    if (m_Active)
        UpdateInputHidden();
}

void KeyboardDelegate::KeyboardDidShow(const KeyboardRect& frame)
{
    PositionInput(frame);
    m_Active = true;
}

void KeyboardDelegate::KeyboardDidChangeFrame(const KeyboardRect& frame, float viewHeight)
{
    m_Active = true;
    // A keyboard whose top is at or below the view's bottom edge is off screen: in a view 800
    // high, a frame at y 800 counts as hidden.
    if (frame.y >= viewHeight)
        SystemHideKeyboard();
    else
        PositionInput(frame);
}

void KeyboardDelegate::SystemHideKeyboard()
{
    if (m_Rotating)
        return;
    // Only the multi-line editor is itself the view above the keyboard.
    m_Active = m_Params.multiline && m_FirstResponder;
    m_EditViewHidden = true;
    m_Area = KeyboardRect();
}

void KeyboardDelegate::StartReorientation()
{
    if (m_Active)
        m_Rotating = true;
}

void KeyboardDelegate::PositionInput(const KeyboardRect& frame)
{
    if (m_Params.multiline)
    {
        // The multi-line editor is 75 high above 300 DPI, else 100, also without a DPI function. A
        // keyboard at y 500 puts it at 425 or 400, and the one-line editor at 460.
        const float height = m_ScreenDPI != nullptr && m_ScreenDPI() > 300.0f ? 75.0f : 100.0f;
        m_EditViewFrame = KeyboardRect{ 0.0f, frame.y - height, frame.width, height };
    }
    else
        m_EditViewFrame = KeyboardRect{ 0.0f, frame.y - kToolbarHeight, frame.width, kToolbarHeight };
    m_EditViewHidden = false;
    m_Area = frame;
    // Has the last word on m_EditViewHidden, so it must follow the line that shows the editor.
    UpdateInputHidden();
}

void KeyboardDelegate::UpdateInputHidden()
{
    if (s_HideInputWishChanged)
    {
        ShouldHideInput(s_HideInputWish);
        s_HideInputWishChanged = false;
    }
    m_ReturnKey = m_InputHidden ? kReturnKeyDone : kReturnKeyDefault;
    m_EditViewHidden = m_InputHidden;
}

void KeyboardDelegate::ShouldHideInput(bool wish)
{
    const int64_t type = m_Params.keyboardType;
    // Of the types 0 to 7 that ParamsOf lets through, 4, 5 and 6 keep their input visible whatever
    // the wish.
    m_InputHidden = wish && (type <= 3 || type == kKeyboardTypeEmail);
}

KeyboardRect KeyboardDelegate::QueryArea() const
{
    // After a hide this is the empty rectangle, as SystemHideKeyboard resets m_Area.
    if (m_EditViewHidden)
        return m_Area;
    // A keyboard at y 500, 400 wide and 300 high, with a one-line editor at y 460, gives y 460 and
    // height 800 - 460 = 340.
    const float left = std::min(m_Area.x, m_EditViewFrame.x);
    const float top = std::min(m_Area.y, m_EditViewFrame.y);
    const float right = std::max(m_Area.x + m_Area.width, m_EditViewFrame.x + m_EditViewFrame.width);
    const float bottom = std::max(m_Area.y + m_Area.height, m_EditViewFrame.y + m_EditViewFrame.height);
    return KeyboardRect{ left, top, right - left, bottom - top };
}
