// The script Input, Gyroscope, TouchScreenKeyboard and Screen over a host
// input source, an input manager and a screen manager made for the test.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptConstruction.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Input/Screen.h"
#include "Scripts/Engine/Input/TouchScreenKeyboard.h"

namespace
{
    using TarvoEngine::Input;
    using TarvoEngine::TouchScreenKeyboard;
    using Kind = TarvoEngine::TouchScreenKeyboardType;

    // Script strings are made from UTF-8 literals and read back as std::string, so a failed
    // comparison prints text rather than a pointer.
    Ref<String> InputText(const char* utf8) { return String::NewFromUTF8(utf8); }
    std::string Utf8(const Ref<String>& text) { return ScriptStringToUTF8(text).c_str(); }

    // The source is filled between the two reads, so the second call has to ask the host again.
    // With no touches the result is an array of length 0, not null, and callers can loop without a
    // check.
    TEST(ScriptInput, TouchesAreAFreshArrayOfTheHostsRecords)
    {
        ScopedInputManager input;
        TestInputSource source;
        Ref<Array<TarvoEngine::Touch>> none = Input::get_touches();
        ASSERT_FALSE(none.IsNull());
        EXPECT_EQ(0, none->GetLength());

        // Each field set here differs from what the first touch is expected to read, so a value
        // taken from the wrong record or the wrong field shows. The first touch leaves its
        // pressure fields alone and must read as 1 out of 1.
        TouchRecord forced = Touch(30.0f, 40.0f, kTouchEnded, 2, kTouchStylus);
        forced.fingerId = 4;
        forced.pressure = 0.25f;
        forced.maximumPossiblePressure = 4.0f;
        source.touches = { Touch(10.0f, 20.0f, kTouchBegan), forced };
        Ref<Array<TarvoEngine::Touch>> touches = Input::get_touches();
        ASSERT_EQ(2, touches->GetLength());
        const TarvoEngine::Touch plain = (*touches)[0];
        EXPECT_EQ(TarvoEngine::Vector2(10.0f, 20.0f), plain.get_position());
        EXPECT_EQ(TarvoEngine::TouchPhase::Began, plain.get_phase());
        EXPECT_EQ(1.0f, plain.get_pressure()) << "no force reported";
        EXPECT_EQ(1.0f, plain.get_maximumPossiblePressure());
        const TarvoEngine::Touch stylus = (*touches)[1];
        EXPECT_EQ(4, stylus.get_fingerId());
        EXPECT_EQ(2, stylus.get_tapCount());
        EXPECT_EQ(TarvoEngine::TouchPhase::Ended, stylus.get_phase());
        EXPECT_EQ(TarvoEngine::TouchType::Stylus, stylus.get_type());
        EXPECT_EQ(0.25f, stylus.get_pressure());
        EXPECT_EQ(4.0f, stylus.get_maximumPossiblePressure());
        // Two touches make 0 and 1 the valid indices, so 2 is the first one past the end. RaisedBy
        // gives the exception's type name and message as one text.
        EXPECT_EQ("System.ArgumentException: Index out of bounds.", RaisedBy([] { Input::GetTouch(2); }));
    }

    TEST(ScriptInput, TheGyroscopeIsMadeOnceAndReadsTheHostsAttitude)
    {
        TestInputSource source;
        // A unit quaternion, 0.36 + 0.64 = 1, with y and w different so that swapped components
        // would fail the comparison.
        source.attitude = Quaternionf(0.0f, 0.6f, 0.0f, 0.8f);
        Ref<TarvoEngine::Gyroscope> gyro = Input::get_gyro();
        ASSERT_FALSE(gyro.IsNull());
        // Compares object addresses, not contents: the second call must return the object the
        // first one made.
        EXPECT_EQ(gyro.GetObject(), Input::get_gyro().GetObject());
        EXPECT_EQ(0, gyro->m_GyroIndex);
        EXPECT_EQ(source.attitude, ToNative(gyro->get_attitude()));
    }

    // Native positions have two components and the script position has three, so z must come back
    // as 0. The scroll delta stays two-dimensional and keeps its sign.
    TEST(ScriptInput, ThePointerHasNoDepth)
    {
        ScopedInputManager input;
        input->SetMousePosition(Vector2f(12.0f, 34.0f));
        input->SetScrollDelta(Vector2f(0.0f, -2.0f));
        EXPECT_EQ(TarvoEngine::Vector3(12.0f, 34.0f, 0.0f), Input::get_mousePosition());
        EXPECT_EQ(TarvoEngine::Vector2(0.0f, -2.0f), Input::get_mouseScrollDelta());
        // The write goes in through the script side and is read from both the manager and the
        // script, which shows that the value lands in the manager.
        Input::set_compositionCursorPos(TarvoEngine::Vector2(5.0f, 6.0f));
        EXPECT_EQ(Vector2f(5.0f, 6.0f), input->GetCompositionCursorPos());
        EXPECT_EQ(TarvoEngine::Vector2(5.0f, 6.0f), Input::get_compositionCursorPos());
    }

    // One row of the table below. The opener is a plain function pointer, so its lambda can't
    // capture and has to build its own strings; the label tells which row failed.
    struct OpenCase
    {
        const char* what;
        Ref<TouchScreenKeyboard> (*open)();
        OnScreenKeyboard expected;
    };

    // Builds the expected request without the initial text, which the loop checks through get_text
    // instead.
    OnScreenKeyboard Request(int32_t type, bool autocorrection, bool multiline, bool secure, bool alert, const char* placeholder)
    {
        OnScreenKeyboard request;
        request.keyboardType = type;
        request.autocorrection = autocorrection;
        request.multiline = multiline;
        request.secure = secure;
        request.alert = alert;
        request.placeholder = placeholder;
        return request;
    }

    TEST(ScriptKeyboard, EveryOpenFormPassesItsValuesAndTheDefaultsForTheRest)
    {
        TestInputSource source;
        source.hasKeyboard = true;
        // Each row adds arguments to the one before, and what it leaves out must arrive as the
        // default: type 0, autocorrection on, the other flags off, an empty placeholder. "four
        // values" passes URL, false, true and expects type 3, no autocorrection, multiline, with
        // secure and alert still off.
        const OpenCase cases[] = {
            { "text only", [] { return TouchScreenKeyboard::Open(InputText("hi")); }, Request(0, true, false, false, false, "") },
            { "four values", [] { return TouchScreenKeyboard::Open(InputText("hi"), Kind::URL, false, true); }, Request(3, false, true, false, false, "") },
            { "five values", [] { return TouchScreenKeyboard::Open(InputText("hi"), Kind::NumberPad, true, false, true); }, Request(4, true, false, true, false, "") },
            { "every value", [] { return TouchScreenKeyboard::Open(InputText("hi"), Kind::EmailAddress, false, true, true, true, InputText("name@")); },
                Request(7, false, true, true, true, "name@") },
        };
        for (const OpenCase& c : cases)
        {
            // Emptied for each row, so that a size of 1 proves one request per Open and index 0
            // belongs to this row.
            source.keyboard.opened.clear();
            Ref<TouchScreenKeyboard> keyboard = c.open();
            ASSERT_EQ(1u, source.keyboard.opened.size()) << c.what;
            const OnScreenKeyboard& got = source.keyboard.opened[0];
            EXPECT_EQ(c.expected.keyboardType, got.keyboardType) << c.what;
            EXPECT_EQ(c.expected.autocorrection, got.autocorrection) << c.what;
            EXPECT_EQ(c.expected.multiline, got.multiline) << c.what;
            EXPECT_EQ(c.expected.secure, got.secure) << c.what;
            EXPECT_EQ(c.expected.alert, got.alert) << c.what;
            EXPECT_EQ(c.expected.placeholder, got.placeholder) << c.what;
            EXPECT_EQ("hi", Utf8(keyboard->get_text())) << c.what;
            EXPECT_NE(0, keyboard->m_Ptr) << c.what;
            keyboard->Destroy();
        }
        // The first 24 characters are exactly "System.OverflowException"; the cut leaves the
        // message out of the comparison.
        EXPECT_EQ("System.OverflowException", RaisedBy([] { TouchScreenKeyboard::Open(InputText("x"), static_cast<Kind>(-1)); }).substr(0, 24))
            << "a negative type has no unsigned form";
    }

    // Follows one keyboard through use, Destroy and calls after Destroy, then a finalized one,
    // then one opened with no controller. The steps share the source, so the later checks depend
    // on the state that earlier ones left.
    TEST(ScriptKeyboard, AKeyboardTalksToTheSharedControllerUntilDestroyed)
    {
        TestInputSource source;
        source.hasKeyboard = true;
        Ref<TouchScreenKeyboard> keyboard = TouchScreenKeyboard::Open(InputText("start"));
        EXPECT_TRUE(keyboard->get_active());
        keyboard->set_text(InputText("typed"));
        EXPECT_EQ("typed", std::string(source.keyboard.text.c_str()));
        keyboard->set_active(false);
        EXPECT_FALSE(source.keyboard.active);
        // Switched on again so that the checks after Destroy can tell "left open" from "closed by
        // Destroy".
        keyboard->set_active(true);
        source.keyboard.done = source.keyboard.canceled = true;
        EXPECT_TRUE(keyboard->get_done());
        EXPECT_TRUE(keyboard->get_wasCanceled());
        TouchScreenKeyboard::set_hideInput(true);
        EXPECT_TRUE(source.inputHidden);
        EXPECT_TRUE(TouchScreenKeyboard::get_canGetSelection());
        source.keyboard.selectionStart = 2;
        source.keyboard.selectionLength = 3;
        EXPECT_EQ(2, keyboard->get_selectionRange().start);
        EXPECT_EQ(3, keyboard->get_selectionRange().length);

        // Destroy clears m_Ptr, and from then on the object is cut off: reads give empty text or
        // false, writes are dropped. The host still holds "typed" and stays active, although the
        // object was given "ignored" and false.
        keyboard->Destroy();
        EXPECT_EQ(0, keyboard->m_Ptr);
        EXPECT_TRUE(source.keyboard.active) << "the system keyboard stays open";
        EXPECT_EQ("", Utf8(keyboard->get_text()));
        EXPECT_FALSE(keyboard->get_active());
        EXPECT_FALSE(keyboard->get_done());
        keyboard->set_text(InputText("ignored"));
        keyboard->set_active(false);
        EXPECT_EQ("typed", std::string(source.keyboard.text.c_str()));
        EXPECT_TRUE(source.keyboard.active);
        // A second Destroy finds m_Ptr already 0 and has to be accepted, since explicit calls may
        // repeat.
        keyboard->Destroy();

        Ref<TouchScreenKeyboard> finalized = TouchScreenKeyboard::Open(InputText("again"));
        finalized->Finalize();
        EXPECT_EQ(0, finalized->m_Ptr) << "the collector's finalizer releases the record";

        // Opening without a controller still gives an object, and its getters fall back to empty
        // values instead of raising.
        source.hasKeyboard = false;
        Ref<TouchScreenKeyboard> alone = TouchScreenKeyboard::Open(InputText("start"));
        EXPECT_FALSE(TouchScreenKeyboard::get_canGetSelection());
        EXPECT_EQ(0, alone->get_selectionRange().start) << "no controller: an empty selection";
        EXPECT_EQ(0, alone->get_selectionRange().length);
        EXPECT_EQ("", Utf8(alone->get_text())) << "no controller: no text";
        EXPECT_FALSE(alone->get_active());
        alone->Destroy();
    }

    // The host raises in the middle of Ctor, when the record already exists. The constructor must
    // free it and leave m_Ptr at 0, because no caller gets the chance to call Destroy on a record
    // it was never handed.
    TEST(ScriptKeyboard, AConstructorThatRaisesLeavesNoRecord)
    {
        TestInputSource source;
        source.hasKeyboard = true;
        // The exception, the keyboard object and both strings are made before the measurement
        // starts, so their memory doesn't count as growth.
        Ref<OverflowException> failure = New<OverflowException>();
        source.keyboard.onOpen = [&](const OnScreenKeyboard&) { Raise(failure); };
        Ref<TouchScreenKeyboard> keyboard = New<TouchScreenKeyboard>();
        const Ref<String> text = InputText("text"), placeholder = InputText("a placeholder long enough to leave the string's own buffer");
        // The first raise sets up what every later one reuses.
        uint64_t allocated[2] = {};
        // Both rounds run the same failing constructor and store the growth in total memory, but
        // the last check reads just the second. The difference is unsigned: a total that fell
        // would wrap to a huge number and fail the check as well.
        for (uint64_t& after : allocated)
        {
            const uint64_t before = GetMemoryManager().GetTotalAllocatedMemory();
            EXPECT_EQ("System.OverflowException: ", RaisedBy([&] { keyboard->Ctor(text, Kind::Default, true, false, false, false, placeholder); }));
            after = GetMemoryManager().GetTotalAllocatedMemory() - before;
            EXPECT_EQ(0, keyboard->m_Ptr);
        }
        EXPECT_EQ(0u, allocated[1]) << "the record and its placeholder are freed";
    }

    TEST(ScriptKeyboard, IsSupportedOnThisPlatform)
    {
        EXPECT_TRUE(TouchScreenKeyboard::get_isSupported());
    }

    // Puts itself in place of the current screen manager for its own lifetime and restores the
    // earlier one at the end. It doesn't own that pointer, which must outlive it; nested instances
    // have to end in reverse order.
    class RecordingScreenManager : public ScreenManager
    {
    public:
        // The earlier manager is read in the initializer list, before SetScreenManager replaces
        // it. In the other order the destructor would restore this dying object.
        RecordingScreenManager() : m_Previous(GetScreenManagerPtr()) { SetScreenManager(this); }
        ~RecordingScreenManager() override { SetScreenManager(m_Previous); }

        // Keeps the request instead of applying it, so the size getters go on returning their
        // constants after SetResolution.
        void RequestResolution(int32_t width, int32_t height, int32_t fullscreen, int32_t refreshRate) override
        {
            requests.push_back({ width, height, fullscreen, refreshRate });
        }
        int32_t GetWidth() const override { return 1136; }
        int32_t GetHeight() const override { return 640; }
        float GetDPI() const override { return 326.0f; }

        // Field order matters: RequestResolution fills it by position with braces.
        struct Request
        {
            int32_t width, height, fullscreen, refreshRate;
        };
        std::vector<Request> requests;

    private:
        ScreenManager* m_Previous;
    };

    // The first call omits the refresh rate and must arrive with 0; the second passes 30. The
    // script's bool reaches the manager as an integer, true as 1 and false as 0.
    TEST(ScriptScreen, SizesAndRequestsGoThroughTheScreenManager)
    {
        RecordingScreenManager screen;
        EXPECT_EQ(1136, TarvoEngine::Screen::get_width());
        EXPECT_EQ(640, TarvoEngine::Screen::get_height());
        EXPECT_EQ(326.0f, TarvoEngine::Screen::get_dpi());
        TarvoEngine::Screen::SetResolution(800, 600, true);
        TarvoEngine::Screen::SetResolution(640, 480, false, 30);
        ASSERT_EQ(2u, screen.requests.size());
        EXPECT_EQ(800, screen.requests[0].width);
        EXPECT_EQ(600, screen.requests[0].height);
        EXPECT_EQ(1, screen.requests[0].fullscreen);
        EXPECT_EQ(0, screen.requests[0].refreshRate);
        EXPECT_EQ(0, screen.requests[1].fullscreen);
        EXPECT_EQ(30, screen.requests[1].refreshRate);
    }
}
