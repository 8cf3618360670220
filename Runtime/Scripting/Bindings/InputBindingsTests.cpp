// The input internal calls: key and button validation, which key set each
// query reads, touches through the host, joystick names and the pointer.
#include <gtest/gtest.h>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Runtime/Scripting/Bindings/InputBindings.h"

namespace
{
    // GoogleTest builds a new fixture for each test, so each has an input manager of its own and
    // no key state carries over. Calls go through the registered script names, which puts names
    // and signatures under test along with the functions.
    class InputBindingsTest : public ::testing::Test
    {
    protected:
        // Runs before each test, so registering the same names again has to be allowed.
        void SetUp() override { RegisterInputBindings(); }

        // Serves the calls that take one integer and answer a bool; the signature given to
        // CallInternal must be that of the registered function.
        static bool Query(const char* name, int32_t argument) { return CallInternal<bool(int32_t)>(name, argument); }

        // The manager that GetInputManager finds while a test runs. Without it Ask would answer
        // false to the key queries.
        ScopedInputManager m_Input;
    };

    // raised holds the expected exception type and message, or a marker for a call that must go
    // through.
    struct RefusalCase
    {
        const char* call;
        int32_t argument;
        const char* raised;
    };

    // The arguments sit on both sides of each limit: 569 and 570 for keys, 6 and 7 for mouse
    // buttons, and -1 below both ranges.
    TEST_F(InputBindingsTest, KeyCodesAndMouseButtonsOutsideTheirRangesRaiseArgumentErrors)
    {
        const char* const kBadKey = "System.ArgumentException: Invalid KeyCode enum.";
        const char* const kBadButton = "System.ArgumentException: Invalid mouse button index.";
        const RefusalCase cases[] = {
            { "TarvoEngine.Input::GetKeyInt", 0, "<none>" },
            { "TarvoEngine.Input::GetKeyInt", 569, "<none>" },
            { "TarvoEngine.Input::GetKeyInt", 570, kBadKey },
            { "TarvoEngine.Input::GetKeyInt", -1, kBadKey },
            { "TarvoEngine.Input::GetKeyDownInt", 0, "<none>" },
            { "TarvoEngine.Input::GetKeyDownInt", 570, kBadKey },
            { "TarvoEngine.Input::GetKeyDownInt", -1, kBadKey },
            { "TarvoEngine.Input::GetMouseButton", 6, "<none>" },
            { "TarvoEngine.Input::GetMouseButton", 7, kBadButton },
            { "TarvoEngine.Input::GetMouseButton", -1, kBadButton },
            { "TarvoEngine.Input::GetMouseButtonDown", 7, kBadButton },
            { "TarvoEngine.Input::GetMouseButtonUp", -1, kBadButton },
        };
        // Every key held: a valid code answers true, key 0 still false.
        for (int32_t key = 1; key < kKeyCodeCount; ++key)
            m_Input->SetKeyState(key, true);
        for (const RefusalCase& c : cases)
        {
            // Set only if the call returns, so it is checked just for the cases that must not
            // raise.
            bool answer = false;
            EXPECT_EQ(c.raised, RaisedBy([&] { answer = Query(c.call, c.argument); })) << c.call << "(" << c.argument << ")";
            if (std::string(c.raised) == "<none>")
            {
                // With the keys all down, key 569 and button 6 must answer true and key 0 false,
                // so a guard that returned false too early would show.
                EXPECT_EQ(c.argument != 0, answer) << c.call << "(" << c.argument << ")";
            }
        }
    }

    // One step of a sequence: feed changes the key state, then the seven answers are compared. The
    // steps share one manager, so each starts from the state the step before it left.
    struct KeyFrame
    {
        const char* what;
        std::function<void(InputManager&)> feed;
        // GetKeyInt, GetKeyDownInt, GetMouseButton, Down and Up of button 0,
        // anyKey, anyKeyDown.
        bool key, keyDown, button, buttonDown, buttonUp, anyKey, anyKeyDown;
    };

    // Tells three sets apart: keys held, keys that went down in this frame and keys that went up
    // in it. A press shows as held and down in its first frame and only as held in the second; the
    // release shows only as up.
    TEST_F(InputBindingsTest, EachQueryReadsItsOwnKeySets)
    {
        const int32_t mouse0 = kFirstMouseButtonKey;
        // The order of the rows matters, as the held row relies on the press before it. The last
        // row presses and releases within one frame, and GetKey still answers true, so a click
        // shorter than a frame is not lost.
        const KeyFrame frames[] = {
            { "nothing pressed", [](InputManager&) {}, false, false, false, false, false, false, false },
            { "button 0 goes down", [=](InputManager& in) { in.SetKeyState(mouse0, true); }, true, true, true, true, false, true, true },
            { "button 0 held", [](InputManager&) {}, true, false, true, false, false, true, false },
            { "button 0 goes up", [=](InputManager& in) { in.SetKeyState(mouse0, false); }, false, false, false, false, true, false, false },
            { "down and up within the frame", [=](InputManager& in) { in.SetKeyState(mouse0, true); in.SetKeyState(mouse0, false); },
                true, true, true, true, true, true, true },
        };
        for (const KeyFrame& f : frames)
        {
            f.feed(*m_Input);
            // GetKeyInt takes the key code and GetMouseButton the index 0; both must read the same
            // state.
            EXPECT_EQ(f.key, Query("TarvoEngine.Input::GetKeyInt", mouse0)) << f.what;
            EXPECT_EQ(f.keyDown, Query("TarvoEngine.Input::GetKeyDownInt", mouse0)) << f.what;
            EXPECT_EQ(f.button, Query("TarvoEngine.Input::GetMouseButton", 0)) << f.what;
            EXPECT_EQ(f.buttonDown, Query("TarvoEngine.Input::GetMouseButtonDown", 0)) << f.what;
            EXPECT_EQ(f.buttonUp, Query("TarvoEngine.Input::GetMouseButtonUp", 0)) << f.what;
            EXPECT_EQ(f.anyKey, CallInternal<bool()>("TarvoEngine.Input::get_anyKey")) << f.what;
            EXPECT_EQ(f.anyKeyDown, CallInternal<bool()>("TarvoEngine.Input::get_anyKeyDown")) << f.what;
            // Ends the frame: presses and releases are forgotten, held keys stay. Without it the
            // second row would still see the button as just pressed.
            m_Input->EndFrame();
        }
        // Another button's code is not button 0.
        m_Input->SetKeyState(mouse0 + 1, true);
        // Button 0 was released in the last row and that frame has ended, so a true answer here
        // could only come from mixing up the two buttons.
        EXPECT_FALSE(Query("TarvoEngine.Input::GetMouseButton", 0));
        EXPECT_TRUE(Query("TarvoEngine.Input::GetMouseButton", 1));
    }

    TEST_F(InputBindingsTest, KeysByNameReadTheNamedKeyAndRefuseUnknownNames)
    {
        // Ending the frame after the press means that the answer below comes from the held keys,
        // not from a press in this frame.
        m_Input->SetKeyState(StringToKey("space"), true);
        m_Input->EndFrame();
        // The new script string is a temporary that lasts until the call has returned.
        const auto byName = [](const char* name) {
            return CallInternal<bool(ScriptObject*)>("TarvoEngine.Input::GetKeyString", String::NewFromUTF8(name).GetObject());
        };
        bool held = false;
        EXPECT_EQ("<none>", RaisedBy([&] { held = byName("space"); }));
        EXPECT_TRUE(held);
        // A known name whose key is up answers false and does not raise.
        EXPECT_FALSE(byName("a"));
        EXPECT_EQ("System.ArgumentException: Input Key named: warp drive is unknown", RaisedBy([&] { byName("warp drive"); }));
        // The empty name leaves two spaces side by side in the message, one from each side of the
        // inserted text.
        EXPECT_EQ("System.ArgumentException: Input Key named:  is unknown", RaisedBy([&] { byName(""); }));
    }

    // A host that counts a touch it then fails to copy.
    class FailingTouchSource : public TestInputSource
    {
    public:
        // Only the copy is overridden. The count still follows the touches list, so an index can
        // pass the range check and then fail here.
        bool GetTouch(int32_t, TouchRecord&) const override { return false; }
    };

    TEST_F(InputBindingsTest, GetTouchCopiesTheWholeRecordOfAnIndexBelowTheCount)
    {
        // Declaring the source is enough to make it the host that the bindings ask. The detailed
        // touch comes second, so a binding that ignored the index would copy the wrong one.
        TestInputSource source;
        TouchRecord touch = Touch(10.0f, 20.0f, kTouchStationary, 2, kTouchStylus);
        touch.fingerId = 5;
        touch.rawPosition = Vector2f(1.0f, 2.0f);
        touch.deltaPosition = Vector2f(-3.0f, 4.0f);
        touch.deltaTime = 0.25f;
        touch.pressure = 0.5f;
        touch.maximumPossiblePressure = 6.0f;
        touch.radius = 7.0f;
        touch.radiusVariance = 8.0f;
        touch.altitudeAngle = 0.75f;
        touch.azimuthAngle = 1.5f;
        source.touches = { Touch(0.0f, 0.0f), touch };
        EXPECT_EQ(2, CallInternal<int32_t()>("TarvoEngine.Input::get_touchCount"));

        TouchRecord copied;
        // Differs from the 5 in the touch, so a call that wrote nothing would be noticed.
        copied.fingerId = -1;
        EXPECT_EQ("<none>", RaisedBy([&] { CallInternal<void(int32_t, TouchRecord*)>("TarvoEngine.Input::INTERNAL_CALL_GetTouch", 1, &copied); }));
        // Compares all bytes of the two records, not just the fields set above.
        EXPECT_EQ(0, std::memcmp(&touch, &copied, sizeof(touch)));

        // 2 equals the count and is the first index past the end; -1 lies below the range.
        for (int32_t index : { 2, -1 })
        {
            EXPECT_EQ("System.ArgumentException: Index out of bounds.",
                RaisedBy([&] { CallInternal<void(int32_t, TouchRecord*)>("TarvoEngine.Input::INTERNAL_CALL_GetTouch", index, &copied); }))
                << index;
        }
        // The 5 is left from the successful call with index 1.
        EXPECT_EQ(5, copied.fingerId) << "a refused index leaves the record alone";
    }

    TEST_F(InputBindingsTest, AHostThatFailsToCopyATouchRaisesAnEngineError)
    {
        FailingTouchSource source;
        // One touch makes index 0 valid, so the call gets past the range check and fails in the
        // host's copy.
        source.touches = { Touch(10.0f, 20.0f) };
        TouchRecord copied;
        // A mark that must survive: the binding fills a record of its own and would overwrite this
        // one only on success.
        copied.fingerId = 9;
        EXPECT_EQ("TarvoEngine.TarvoException: Internal error.",
            RaisedBy([&] { CallInternal<void(int32_t, TouchRecord*)>("TarvoEngine.Input::INTERNAL_CALL_GetTouch", 0, &copied); }));
        EXPECT_EQ(9, copied.fingerId) << "only a successful copy reaches the caller";
    }

    // Wraps the returned script array and copies its names into standard strings, so that whole
    // lists compare by content and order.
    std::vector<std::string> JoystickNames()
    {
        Ref<Array<Ref<String>>> names = Ref<Array<Ref<String>>>::FromObject(CallInternal<ScriptObject*()>("TarvoEngine.Input::GetJoystickNames"));
        std::vector<std::string> texts;
        for (int32_t i = 0; i < names->GetLength(); ++i)
            texts.push_back(names->Get(i)->ToUTF8().c_str());
        return texts;
    }

    TEST_F(InputBindingsTest, JoystickNamesListTheHostsControllersThenTheInputManagers)
    {
        // No source has been declared yet and the manager has no names, so the result is an empty
        // array.
        EXPECT_TRUE(JoystickNames().empty()) << "the headless host has no controllers";
        TestInputSource source;
        source.joystickNames = { core::string("[extended,wireless] joystick 1 by Acme"), core::string("pad two") };
        m_Input->SetJoystickNames({ core::string("stick") });
        // The first name holds brackets, a comma and spaces and must come through unchanged. The
        // manager's one name follows the host's two.
        EXPECT_EQ((std::vector<std::string>{ "[extended,wireless] joystick 1 by Acme", "pad two", "stick" }), JoystickNames());
    }

    TEST_F(InputBindingsTest, PointerAttitudeAndHostAnswers)
    {
        m_Input->SetMousePosition(Vector2f(3.0f, 4.0f));
        // Starts with 9 in each part, so the 0 in z shows that the binding wrote it.
        Vector3f position(9.0f, 9.0f, 9.0f);
        CallInternal<void(Vector3f*)>("TarvoEngine.Input::INTERNAL_get_mousePosition", &position);
        EXPECT_EQ(Vector3f(3.0f, 4.0f, 0.0f), position);

        // All zeros is not the identity, so the comparison below proves that the call stored a
        // result.
        Quaternionf attitude(0.0f, 0.0f, 0.0f, 0.0f);
        CallInternal<void(int32_t, Quaternionf*)>("TarvoEngine.Gyroscope::INTERNAL_CALL_attitude_Internal", 3, &attitude);
        EXPECT_EQ(Quaternionf(), attitude) << "without a host: the identity";

        // From here on this source answers in place of the headless host.
        TestInputSource source;
        source.attitude = Quaternionf(0.5f, 0.5f, 0.5f, 0.5f);
        // Zero, a large and a negative index all give the same attitude, and none of them raises.
        for (int32_t index : { 0, 7, -2 })
        {
            CallInternal<void(int32_t, Quaternionf*)>("TarvoEngine.Gyroscope::INTERNAL_CALL_attitude_Internal", index, &attitude);
            EXPECT_EQ(source.attitude, attitude) << "the attitude ignores the index " << index;
        }
        // The index and mouse presence come from the test source; touch support is true whatever
        // the host.
        EXPECT_EQ(0, CallInternal<int32_t()>("TarvoEngine.Input::mainGyroIndex_Internal"));
        EXPECT_FALSE(CallInternal<bool()>("TarvoEngine.Input::get_mousePresent"));
        EXPECT_TRUE(CallInternal<bool()>("TarvoEngine.Input::get_touchSupported"));
    }
}
