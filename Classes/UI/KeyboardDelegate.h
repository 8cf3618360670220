#pragma once
// The shell's one on-screen keyboard: the desktop's stand-in for the system
// keyboard and the editor above it. A request opens it (active, done and
// cancelled cleared) and the next repaint shows it; Done, Return on the
// one-line editor or an end of editing hide it and set done, Cancel also
// sets cancelled, and the text then reads as the text it was opened with.
// While shown, its editor takes the window's typed text. It follows the
// keyboard frame the system reports (in the rendering view's coordinates)
// and hides the input above it when the scripts wish so, except for the
// number and phone pads. Main thread only.
#include <cstdint>
#include "Classes/UI/KeyboardEmojiFilter.h"
#include "Platform/Host/InputSource.h"
#include "Runtime/Objects/Modules/OnScreenKeyboard.h"

struct KeyboardRect
{
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f;
};
bool operator==(const KeyboardRect& a, const KeyboardRect& b);

// A request as the system keyboard takes it.
struct KeyboardParams
{
    core::string text;
    core::string placeholder;
    int64_t keyboardType = 0;
    // 0 default, 1 none.
    int64_t autocorrectionType = 0;
    // 0 default, 1 alert.
    int64_t appearance = 0;
    bool multiline = false;
    bool secure = false;
};

enum KeyboardReturnKey
{
    kReturnKeyDefault = 0,
    kReturnKeyDone = 9
};

enum KeyboardAutocapitalization
{
    kAutocapitalizationNone = 0,
    kAutocapitalizationSentences = 2
};

// Also the engine's keyboard seam, which hides it when a loaded scene
// replaces the world.
class KeyboardDelegate : public IKeyboardController, public IOnScreenKeyboard
{
public:
    typedef float (*ScreenDPIFunction)();
    explicit KeyboardDelegate(ScreenDPIFunction screenDPI);

    // The shell's keyboard, created at launch and kept to the end.
    static KeyboardDelegate& Instance();
    // The engine request's values as the system keyboard takes them.
    static KeyboardParams ParamsOf(const OnScreenKeyboard& request, const char* text);

    // IKeyboardController. Open also queues the show for the next repaint.
    void Open(const OnScreenKeyboard& request, const char* text) override;
    core::string GetText() const override;
    void SetText(const char* text) override;
    bool IsActive() const override { return m_Active; }
    bool IsDone() const override { return m_Done; }
    bool WasCanceled() const override { return m_Canceled; }
    void Show() override;
    // Also the engine seam's.
    void Hide() override;
    void GetSelection(int32_t& start, int32_t& length) const override;
    void SetInputHidden(bool hidden) override;

    // A new request: hides an open one first, then takes the text, type and
    // traits; active with done and cancelled cleared.
    void SetKeyboardParams(const KeyboardParams& params);

    // The editor's toolbar buttons and keys.
    void TextInputDone() { Hide(); }
    void TextInputCancel();
    // Return: the one-line editor ends editing, the multi-line one breaks
    // the line.
    void PressReturn();
    // Typed or pasted text over the selection; false (nothing changes) when
    // the editor is not shown or the text holds an emoji.
    bool InsertText(const char* utf8);
    // Removes the selection, else the code point before the caret.
    void DeleteBackward();
    bool IsEditing() const { return m_FirstResponder; }
    // IOnScreenKeyboard: whether the editor is shown.
    bool IsVisible() override { return m_FirstResponder; }

    // What the system reports of its keyboard, in view coordinates.
    void KeyboardDidShow(const KeyboardRect& frame);
    void KeyboardDidChangeFrame(const KeyboardRect& frame, float viewHeight);
    void KeyboardWillHide() { SystemHideKeyboard(); }
    // Around an interface rotation: a system hide in between is ignored.
    void StartReorientation();
    void FinishReorientation() { m_Rotating = false; }

    // The keyboard's area united with the editor's while it shows.
    KeyboardRect QueryArea() const;
    const KeyboardRect& GetEditViewFrame() const { return m_EditViewFrame; }
    bool IsEditViewHidden() const { return m_EditViewHidden; }
    bool IsInputHidden() const { return m_InputHidden; }
    KeyboardReturnKey GetReturnKey() const { return m_ReturnKey; }
    KeyboardAutocapitalization GetAutocapitalization() const { return m_Autocapitalization; }
    const KeyboardParams& GetParams() const { return m_Params; }

private:
    void HideUI();
    void SystemHideKeyboard();
    void PositionInput(const KeyboardRect& frame);
    void UpdateInputHidden();
    void ShouldHideInput(bool wish);
    void ReplaceSelection(const CodePoints& text);

    ScreenDPIFunction m_ScreenDPI;
    KeyboardParams m_Params;
    // The editor in use (one-line or multi-line) and its selection, in code
    // points.
    CodePoints m_Text;
    size_t m_SelectionStart = 0;
    size_t m_SelectionLength = 0;
    KeyboardRect m_Area;
    KeyboardRect m_EditViewFrame;
    KeyboardAutocapitalization m_Autocapitalization = kAutocapitalizationSentences;
    KeyboardReturnKey m_ReturnKey = kReturnKeyDefault;
    bool m_EditViewHidden = true;
    bool m_FirstResponder = false;
    bool m_InputHidden = false;
    bool m_Active = false;
    bool m_Done = false;
    bool m_Canceled = false;
    bool m_Rotating = false;
};
