#include <gtest/gtest.h>
#include "Classes/Engine/PlatformEvents.h"
#include "Classes/UI/KeyboardDelegate.h"
#include "Platform/Host/HeadlessInputSource.h"

namespace
{
float s_DPI = 0.0f;
float TestDPI() { return s_DPI; }

OnScreenKeyboard Request(int32_t type, bool multiline = false)
{
    OnScreenKeyboard request;
    request.keyboardType = type;
    request.multiline = multiline;
    return request;
}

// A keyboard opened with text and shown, as after the next repaint.
struct KeyboardFixture : ::testing::Test
{
    KeyboardDelegate keyboard{ &TestDPI };
    void OpenAndShow(const OnScreenKeyboard& request, const char* text)
    {
        keyboard.SetKeyboardParams(KeyboardDelegate::ParamsOf(request, text));
        keyboard.Show();
    }
    void TearDown() override { keyboard.SetInputHidden(false); }
};

// One emoji anywhere refuses the whole typed text; the symbols close to
// the emoji ranges are kept.
TEST_F(KeyboardFixture, TypedTextWithAnEmojiIsRefusedWhole)
{
    struct Case
    {
        const char* typed;
        bool accepted;
    };
    const Case cases[] = {
        { "a\xF0\x9F\x98\x80", false },  // a, U+1F600
        { "\xE2\x98\x83", true },        // U+2603
        { "\xE2\x98\x80", false },       // U+2600
        { "1\xE2\x83\xA3", false },      // 1, U+20E3 keycap
        { "\xC2\xA9", false },           // U+00A9
        { "e\xCC\x81x", true },          // e with a combining acute, x
        { "\xF0\x9D\x80\x80", false },   // U+1D000, first of the pictographs
        { "\xF0\x9F\xA8\x80", true },    // U+1FA00, past them
        { "\xE2\x83\xA3", true },        // a keycap with nothing to enclose
    };
    for (const Case& c : cases)
    {
        OpenAndShow(Request(0), "<");
        EXPECT_EQ(c.accepted, keyboard.InsertText(c.typed)) << c.typed;
        EXPECT_EQ(c.accepted ? core::string("<") + c.typed : core::string("<"), keyboard.GetText()) << c.typed;
    }
}

// Done keeps the typed text, Cancel reports the text the keyboard opened
// with; both end editing and the one-line keyboard's activity.
TEST_F(KeyboardFixture, CancelRestoresTheOpeningTextAndDoneKeepsTheTyping)
{
    OpenAndShow(Request(0), "name");
    ASSERT_TRUE(keyboard.InsertText("d"));
    keyboard.TextInputCancel();
    EXPECT_TRUE(keyboard.WasCanceled());
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_FALSE(keyboard.IsActive());
    EXPECT_EQ(core::string("name"), keyboard.GetText());
    EXPECT_FALSE(keyboard.InsertText("x")) << "nothing is edited once hidden";

    OpenAndShow(Request(0), "name");
    EXPECT_FALSE(keyboard.IsDone());
    EXPECT_FALSE(keyboard.WasCanceled());
    keyboard.InsertText("d");
    keyboard.PressReturn();
    EXPECT_TRUE(keyboard.IsDone());
    EXPECT_FALSE(keyboard.WasCanceled());
    EXPECT_EQ(core::string("named"), keyboard.GetText());
}

// The multi-line editor breaks lines on return and stays active through a
// system hide while it is still being edited.
TEST_F(KeyboardFixture, MultiLineReturnBreaksTheLine)
{
    OpenAndShow(Request(0, true), "a");
    keyboard.PressReturn();
    EXPECT_FALSE(keyboard.IsDone());
    EXPECT_EQ(core::string("a\n"), keyboard.GetText());
    keyboard.KeyboardWillHide();
    EXPECT_TRUE(keyboard.IsActive());
    OpenAndShow(Request(0), "a");
    EXPECT_FALSE(keyboard.InsertText("\n")) << "the one-line editor keeps to one line";
}

// The editor sits on the keyboard's top edge: 75 points high on a dense
// screen, 100 otherwise, and the toolbar's 40 for one line.
TEST_F(KeyboardFixture, EditorHeightFollowsTheScreenDensity)
{
    struct Case
    {
        float dpi;
        bool multiline;
        float height;
    };
    const Case cases[] = { { 326.0f, true, 75.0f }, { 264.0f, true, 100.0f }, { 326.0f, false, 40.0f } };
    const KeyboardRect frame{ 0.0f, 400.0f, 320.0f, 216.0f };
    for (const Case& c : cases)
    {
        s_DPI = c.dpi;
        OpenAndShow(Request(0, c.multiline), "");
        keyboard.KeyboardDidShow(frame);
        EXPECT_EQ((KeyboardRect{ 0.0f, 400.0f - c.height, 320.0f, c.height }), keyboard.GetEditViewFrame()) << c.dpi;
        EXPECT_FALSE(keyboard.IsEditViewHidden());
        EXPECT_EQ((KeyboardRect{ 0.0f, 400.0f - c.height, 320.0f, 216.0f + c.height }), keyboard.QueryArea());
    }
}

// Hiding the input leaves the number and phone pads' editor visible; for
// the others the editor goes and return becomes the done key, at once for
// an active keyboard.
TEST_F(KeyboardFixture, HideInputKeepsTheEditorOfNumberAndPhonePads)
{
    const KeyboardRect frame{ 0.0f, 400.0f, 320.0f, 216.0f };
    struct Case
    {
        int32_t type;
        bool hidden;
    };
    const Case cases[] = { { 0, true }, { 3, true }, { 4, false }, { 5, false }, { 6, false }, { 7, true } };
    for (const Case& c : cases)
    {
        keyboard.SetInputHidden(false);
        OpenAndShow(Request(c.type), "");
        keyboard.KeyboardDidShow(frame);
        ASSERT_FALSE(keyboard.IsEditViewHidden());
        keyboard.SetInputHidden(true);
        EXPECT_EQ(c.hidden, keyboard.IsInputHidden()) << c.type;
        EXPECT_EQ(c.hidden, keyboard.IsEditViewHidden()) << c.type;
        EXPECT_EQ(c.hidden ? kReturnKeyDone : kReturnKeyDefault, keyboard.GetReturnKey()) << c.type;
    }
    // The wish stays for the next request.
    OpenAndShow(Request(0), "");
    keyboard.KeyboardDidShow(frame);
    EXPECT_TRUE(keyboard.IsEditViewHidden());
}

// A frame moving below the view hides the editor and zeroes the area,
// unless the interface is turning.
TEST_F(KeyboardFixture, KeyboardLeavingTheViewHidesTheEditorExceptWhileRotating)
{
    const KeyboardRect shown{ 0.0f, 400.0f, 320.0f, 216.0f };
    const KeyboardRect gone{ 0.0f, 616.0f, 320.0f, 216.0f };
    OpenAndShow(Request(0), "");
    keyboard.KeyboardDidShow(shown);
    keyboard.StartReorientation();
    keyboard.KeyboardDidChangeFrame(gone, 616.0f);
    EXPECT_FALSE(keyboard.IsEditViewHidden());
    EXPECT_EQ((KeyboardRect{ 0.0f, 360.0f, 320.0f, 256.0f }), keyboard.QueryArea());
    EXPECT_TRUE(keyboard.IsActive());
    keyboard.FinishReorientation();

    keyboard.KeyboardDidChangeFrame(gone, 616.0f);
    EXPECT_TRUE(keyboard.IsEditViewHidden());
    EXPECT_EQ(KeyboardRect(), keyboard.QueryArea());
    EXPECT_FALSE(keyboard.IsActive());
}

// The selection is counted in UTF-16 units, as scripts count; backspace
// takes one code point.
TEST_F(KeyboardFixture, SelectionCountsUnitsAndBackspaceTakesACodePoint)
{
    OpenAndShow(Request(0), "x\xF0\x9F\x98\x80");
    int32_t start = -1, length = -1;
    keyboard.GetSelection(start, length);
    EXPECT_EQ(3, start);
    EXPECT_EQ(0, length);
    keyboard.DeleteBackward();
    EXPECT_EQ(core::string("x"), keyboard.GetText());
    keyboard.DeleteBackward();
    keyboard.DeleteBackward();
    EXPECT_EQ(core::string(""), keyboard.GetText());
}

// Mapping of the request; an unknown type falls back to the default one.
TEST(KeyboardDelegate, RequestValuesMapToTheSystemKeyboards)
{
    OnScreenKeyboard request = Request(7);
    request.autocorrection = true;
    request.alert = true;
    request.placeholder = "who";
    KeyboardParams params = KeyboardDelegate::ParamsOf(request, nullptr);
    EXPECT_EQ(7, params.keyboardType);
    EXPECT_EQ(0, params.autocorrectionType);
    EXPECT_EQ(1, params.appearance);
    EXPECT_EQ(core::string("who"), params.placeholder);
    EXPECT_EQ(core::string(""), params.text);
    KeyboardDelegate keyboard(&TestDPI);
    keyboard.SetKeyboardParams(params);
    EXPECT_EQ(kAutocapitalizationNone, keyboard.GetAutocapitalization());
    keyboard.SetKeyboardParams(KeyboardDelegate::ParamsOf(Request(12), ""));
    EXPECT_EQ(0, keyboard.GetParams().keyboardType);
    EXPECT_EQ(1, keyboard.GetParams().autocorrectionType);
    EXPECT_EQ(kAutocapitalizationSentences, keyboard.GetAutocapitalization());
}

// A script's request reaches the host's keyboard through any input source;
// the keyboard shows at the next repaint, a new request first ends the
// open one, and a hidden keyboard shown again is active.
TEST(KeyboardDelegate, ScriptRequestsReachTheHostKeyboardAndShowAtTheRepaint)
{
    KeyboardDelegate& keyboard = KeyboardDelegate::Instance();
    SetHostKeyboardController(&keyboard);
    IKeyboardController* controller = GetInputSourceOrHeadless().GetKeyboardController();
    ASSERT_EQ(&keyboard, controller);
    controller->Open(Request(0), "first");
    EXPECT_TRUE(keyboard.IsActive());
    EXPECT_FALSE(keyboard.IsEditing());
    DeliverPendingKeyboardShow();
    EXPECT_TRUE(keyboard.IsEditing());

    controller->Open(Request(0), "second");
    EXPECT_FALSE(keyboard.IsEditing()) << "the open request was hidden";
    EXPECT_FALSE(keyboard.IsDone());
    DeliverPendingKeyboardShow();
    EXPECT_TRUE(keyboard.IsEditing());
    EXPECT_EQ(core::string("second"), controller->GetText());
    controller->Hide();
    EXPECT_FALSE(controller->IsActive());
    controller->Show();
    EXPECT_TRUE(controller->IsActive()) << "shown again by the script";
    controller->Hide();
    SetHostKeyboardController(nullptr);
    EXPECT_EQ(nullptr, GetInputSourceOrHeadless().GetKeyboardController());
}
}
