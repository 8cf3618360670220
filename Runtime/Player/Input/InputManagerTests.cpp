// The input manager: key state, the virtual axes at a fixed frame rate,
// joysticks, the touch-driven mouse and the serialized axes.
#include <gtest/gtest.h>
#include <cmath>
#include "Runtime/Player/Input/InputTestSupport.h"
#include "Runtime/Player/Input/KeyNames.h"
#include "Runtime/Player/SettingsTestSupport.h"
#include "Runtime/Player/Time/TimeTestSupport.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace
{
    // At this step a keyboard axis of sensitivity 3 moves 3 / 60 = 0.05 a frame, so it needs 20
    // frames from 0 to 1. The frame counts in the axis tests rest on that.
    const double kInputFrame60 = 1.0 / 60.0;

    int32_t Key(const char* name)
    {
        return StringToKey(core::string(name));
    }

    // Each test gets its own managers, so tests may edit the axes or leave keys held without
    // affecting one another.
    class InputManagerTest : public ::testing::Test
    {
    protected:
        void SetUp() override
        {
            // Past the time manager's first frames: every later frame is 1/60 s.
            for (int i = 0; i < 4; ++i)
                Frame();
        }

        // One frame: the clock advances 1/60 s, feed() runs, the axes update,
        // the per-frame state clears.
        template<class Feed>
        void Frame(Feed feed)
        {
            m_Clock.Advance(kInputFrame60);
            m_Time->Update();
            // The feed has to sit between the clock update and NewFrame: the axes read keys and
            // movement in NewFrame, and EndFrame then clears the movement. After Frame returns,
            // only axis values, held keys, joystick values and the pointer position can still be
            // queried; GetKeyDown and the deltas are already empty.
            feed();
            m_Input->NewFrame();
            m_Input->EndFrame();
        }
        void Frame() { Frame([] {}); }
        void Frames(int count)
        {
            for (int i = 0; i < count; ++i)
                Frame();
        }

        // "Horizontal" and "Vertical" name both a keyboard and a joystick axis by default. With
        // the sticks at rest, the keyboard axis has the larger magnitude and is the one that
        // answers.
        float Axis(const char* name) const { return m_Input->GetAxis(core::string(name)); }

        // Members are built in this order and destroyed in reverse, so the clock is there before
        // the time manager and outlives both managers.
        ManualClock m_Clock;
        ScopedTimeManager m_Time;
        ScopedInputManager m_Input;
    };

    TEST_F(InputManagerTest, AKeyPressedAndReleasedInOneFrameIsSeenThatFrameOnly)
    {
        const int32_t space = Key("space");
        m_Input->SetKeyState(space, true);
        // The release comes before any frame step. GetKey must still answer true until EndFrame,
        // or a tap shorter than a frame would be lost to code that polls once a frame.
        m_Input->SetKeyState(space, false);
        EXPECT_TRUE(m_Input->GetKey(space));
        EXPECT_TRUE(m_Input->GetKeyDown(space));
        EXPECT_TRUE(m_Input->GetKeyUp(space));
        EXPECT_TRUE(m_Input->GetAnyKey());
        EXPECT_TRUE(m_Input->GetAnyKeyDown());
        m_Input->EndFrame();
        EXPECT_FALSE(m_Input->GetKey(space));
        EXPECT_FALSE(m_Input->GetKeyDown(space));
        EXPECT_FALSE(m_Input->GetKeyUp(space));
        EXPECT_FALSE(m_Input->GetAnyKey());

        // Held across frames: down only in its first frame.
        m_Input->SetKeyState(space, true);
        m_Input->EndFrame();
        // A second down report for a key that is already held is not a new press, so it must not
        // enter the pressed-this-frame set again.
        m_Input->SetKeyState(space, true);
        EXPECT_TRUE(m_Input->GetKey(space));
        EXPECT_FALSE(m_Input->GetKeyDown(space));
    }

    TEST_F(InputManagerTest, PlatformCodesOutsideTheKeySetsAreIgnored)
    {
        // 570 is the first code past the range, yet in sets of 32-bit words it shares word 17 with
        // 569. The limit therefore has to be tested on the code and not on the word index; 600
        // would fall in word 18.
        for (int32_t code : { -1, 570, 600, 100000 })
        {
            SCOPED_TRACE(code);
            m_Input->SetKeyState(code, true);
            EXPECT_FALSE(m_Input->GetKey(code));
            EXPECT_FALSE(m_Input->GetKeyDown(code));
            // GetAnyKey takes no code, so it can show a bit that slipped into the sets even though
            // GetKey refuses the code itself.
            EXPECT_FALSE(m_Input->GetAnyKey());
            m_Input->SetKeyState(code, false);
            EXPECT_FALSE(m_Input->GetKeyUp(code));
        }
    }

    TEST_F(InputManagerTest, KeyboardAxisRisesFallsAndSnapsAtSixtyFramesPerSecond)
    {
        const int32_t right = Key("right");
        const int32_t left = Key("left");
        m_Input->SetKeyState(right, true);
        // 19 frames of 0.05 give about 0.95.
        Frames(19);
        EXPECT_LT(Axis("Horizontal"), 1.0f);
        EXPECT_GT(Axis("Horizontal"), 0.9f);
        Frame();
        // The twentieth step reaches 1 only up to float rounding, hence the tolerance. One more
        // frame runs into the upper limit and makes the value exactly 1.
        EXPECT_NEAR(1.0f, Axis("Horizontal"), 1e-5f);
        Frame();
        EXPECT_EQ(1.0f, Axis("Horizontal"));
        EXPECT_EQ(1.0f, m_Input->GetAxisRaw(core::string("Horizontal")));

        m_Input->SetKeyState(right, false);
        // Gravity is also 3, so the fall loses 0.05 a frame and about 0.05 is left after 19
        // frames. Two more frames cover the rounding and must stop at exactly 0, not pass below
        // it.
        Frames(19);
        EXPECT_GT(Axis("Horizontal"), 0.0f);
        Frames(2);
        EXPECT_EQ(0.0f, Axis("Horizontal"));
        EXPECT_EQ(0.0f, m_Input->GetAxisRaw(core::string("Horizontal")));

        // "left" while positive snaps to 0 at once, then falls.
        m_Input->SetKeyState(right, true);
        // Five frames bring the axis to about 0.25. A plain step of 0.05 towards "left" would
        // leave it near 0.2, so the exact 0 after the next frame can only come from the snap. The
        // raw value ignores the ramp and is -1 at once.
        Frames(5);
        m_Input->SetKeyState(right, false);
        m_Input->SetKeyState(left, true);
        Frame();
        EXPECT_EQ(0.0f, Axis("Horizontal"));
        EXPECT_EQ(-1.0f, m_Input->GetAxisRaw(core::string("Horizontal")));
        Frame();
        EXPECT_LT(Axis("Horizontal"), 0.0f);

        // Both held: the value stays where it was.
        m_Input->SetKeyState(right, true);
        // The value here is about -0.05. If two held buttons counted as none, gravity would bring
        // it to 0 within a frame; instead no step is applied at all, which is why exact equality
        // holds. In the raw value the two buttons cancel to 0.
        const float held = Axis("Horizontal");
        Frames(3);
        EXPECT_EQ(held, Axis("Horizontal"));
        EXPECT_EQ(0.0f, m_Input->GetAxisRaw(core::string("Horizontal")));
    }

    TEST_F(InputManagerTest, FireReachesOneWithinOneFrame)
    {
        m_Input->SetKeyState(Key("left ctrl"), true);
        // With sensitivity 1000 a single frame adds 1000 / 60, about 16.7, which is cut to 1. The
        // fire axes thus act as switches without a ramp.
        Frame();
        EXPECT_EQ(1.0f, Axis("Fire1"));
        EXPECT_TRUE(m_Input->GetButton(core::string("Fire1")));
    }

    TEST_F(InputManagerTest, JoystickVerticalAppliesTheDeadZoneAndInvertsAndTheCombinedJoystickKeepsTheLargestMagnitude)
    {
        // The dead zone is 0.19 and the rest is rescaled to the full range: (0.595 - 0.19) / (1 -
        // 0.19) = 0.405 / 0.81 = 0.5, which the inverted axis turns into -0.5. 0.1 lies inside the
        // dead zone and gives 0; 1.2 ends at the limit.
        const struct
        {
            float stick;
            float expected;
        } rows[] = { { 0.1f, 0.0f }, { 0.595f, -0.5f }, { 1.2f, -1.0f }, { -0.595f, 0.5f }, { -1.2f, 1.0f } };
        for (const auto& row : rows)
        {
            SCOPED_TRACE(row.stick);
            // Joystick 1 moved, the later joystick 2 resting.
            m_Input->SetJoystickPosition(1, 1, row.stick);
            // If the merge let the last joystick win, this resting stick would overwrite joystick
            // 1 with 0.
            m_Input->SetJoystickPosition(2, 1, 0.0f);
            // Index 0 is filled by the merge in NewFrame, so a new stick position shows there only
            // after a frame.
            Frame();
            EXPECT_NEAR(row.expected, Axis("Vertical"), 1e-6f);
            // The combined joystick keeps the stick value as it was set, even 1.2. Dead zone,
            // inversion and limit belong to the axis.
            EXPECT_EQ(row.stick, m_Input->GetJoystickPosition(0, 1));
        }
        // A larger magnitude on a later joystick takes over; an equal one
        // does not.
        m_Input->SetJoystickPosition(1, 1, -0.5f);
        m_Input->SetJoystickPosition(2, 1, 0.7f);
        Frame();
        EXPECT_EQ(0.7f, m_Input->GetJoystickPosition(0, 1));
        // The drop from 0.7 back to -0.5 also shows that the merge starts afresh each frame and
        // does not hold on to an earlier peak.
        m_Input->SetJoystickPosition(2, 1, 0.5f);
        Frame();
        EXPECT_EQ(-0.5f, m_Input->GetJoystickPosition(0, 1));
        // Valid joystick indices are 0-11, so these are the nearest ones outside on either side.
        for (int32_t joystick : { -1, 12 })
        {
            m_Input->SetJoystickPosition(joystick, 0, 1.0f);
            EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(joystick, 0));
        }
        // The axis index needs its own check: in the two-dimensional array, [1][28] would be the
        // place of [2][0], the first value of the next joystick.
        EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(1, 28));
    }

    TEST_F(InputManagerTest, AxesOfOneNameAnswerTheLargestMagnitudeAndTheFirstOnATie)
    {
        // GetAxes returns the manager's own vector, so edits take effect at once. The values are
        // written by hand and no frame is run, because NewFrame would compute them anew.
        InputManager::Axes& axes = m_Input->GetAxes();
        axes.clear();
        axes.push_back(InputAxis("Horizontal"));
        axes.push_back(InputAxis("Horizontal"));
        axes.push_back(InputAxis("Other"));
        // Larger than every value in the rows below, so a search that did not filter by name would
        // return it.
        axes[2].value = 5.0f;
        // The answer keeps its sign: 0.3 and -0.5 give -0.5. In the tie of 0.5 and -0.5 a later
        // axis must be strictly larger to win, so the first stays.
        const struct
        {
            float first;
            float second;
            float expected;
        } rows[] = { { 0.3f, -0.5f, -0.5f }, { -0.7f, 0.5f, -0.7f }, { 0.5f, -0.5f, 0.5f }, { 0.0f, 0.0f, 0.0f } };
        for (const auto& row : rows)
        {
            axes[0].value = row.first;
            axes[1].value = row.second;
            EXPECT_EQ(row.expected, Axis("Horizontal"));
        }
        EXPECT_EQ(0.0f, Axis("Missing"));
    }

    TEST_F(InputManagerTest, ButtonDownLooksAtKeyboardAxesOnlyAndButtonAtEvery)
    {
        InputManager::Axes& axes = m_Input->GetAxes();
        axes.clear();
        for (int32_t type : { kAxisMouseMovement, kAxisJoystick })
        {
            InputAxis axis("Action");
            axis.type = type;
            // Only this one of the four button slots is set, so a true answer shows that the
            // alternative negative button counts as well.
            axis.altNegativeButton = Key("space");
            axes.push_back(axis);
        }
        m_Input->SetKeyState(Key("space"), true);
        // No frame has run since the key went down: button queries look at the key sets directly
        // and not at the value of the axis.
        EXPECT_TRUE(m_Input->GetButton(core::string("Action")));
        EXPECT_FALSE(m_Input->GetButtonDown(core::string("Action")));

        // An axis made from just a name is a keyboard axis, which is what GetButtonDown needs to
        // find.
        InputAxis keys("Action");
        keys.altNegativeButton = Key("space");
        axes.push_back(keys);
        EXPECT_TRUE(m_Input->GetButtonDown(core::string("Action")));
        EXPECT_FALSE(m_Input->GetButtonDown(core::string("Other")));
    }

    TEST_F(InputManagerTest, MouseAxesReadTheFrameMovementAndResetKeepsOnlyThePosition)
    {
        m_Input->SetMousePosition(Vector2f(10.0f, 20.0f));
        // The movement is set inside the frame because EndFrame clears it; set earlier, it would
        // not survive to the next frame's update.
        Frame([&] {
            m_Input->SetMouseDelta(Vector2f(4.0f, -2.0f));
            m_Input->SetScrollDelta(Vector2f(0.0f, 3.0f));
        });
        // Mouse axes are movement times sensitivity, without the frame time: 4 * 0.1 = 0.4. Axis 0
        // is the pointer's x, 1 its y and 2 the vertical scroll. The values stay readable after
        // EndFrame has cleared the movement itself.
        EXPECT_FLOAT_EQ(0.4f, Axis("Mouse X"));
        EXPECT_FLOAT_EQ(-0.2f, Axis("Mouse Y"));
        EXPECT_FLOAT_EQ(0.3f, Axis("Mouse ScrollWheel"));

        m_Input->SetKeyState(Key("a"), true);
        m_Input->SetJoystickPosition(3, 4, 0.5f);
        m_Input->SetMouseDelta(Vector2f(1.0f, 1.0f));
        // No frame runs before the reset, so "Mouse X" still holds 0.4 from the frame above and
        // must be zeroed by the reset itself.
        m_Input->ResetInputAxes();
        EXPECT_FALSE(m_Input->GetAnyKey());
        EXPECT_EQ(0.0f, m_Input->GetJoystickPosition(3, 4));
        EXPECT_EQ(Vector2f(), m_Input->GetMouseDelta());
        EXPECT_EQ(Vector2f(10.0f, 20.0f), m_Input->GetMousePosition());
        EXPECT_EQ(0.0f, Axis("Mouse X"));
    }

    TEST_F(InputManagerTest, ATextFieldTakingTheKeyboardInAFrameResetsTheAxes)
    {
        m_Input->SetKeyState(Key("right"), true);
        Frames(3);
        // The guard acts on the change of the flag between this call and the later one. It was off
        // when remembered and is on afterwards, so the axes are reset.
        m_Input->RememberTextFieldInput();
        m_Input->SetTextFieldInput(true);
        m_Input->ResetAxesIfTextFieldTookKeyboard();
        EXPECT_EQ(0.0f, Axis("Horizontal"));
        // The reset drops the held key too, although no release was reported; it counts as down
        // again only after a new SetKeyState.
        EXPECT_FALSE(m_Input->GetKey(Key("right")));

        // Focus kept from an earlier frame: nothing is reset.
        m_Input->SetKeyState(Key("right"), true);
        Frames(3);
        // The flag is already on when it is remembered, so there is no change to react to and the
        // axis keeps its value of about 0.15.
        m_Input->RememberTextFieldInput();
        m_Input->ResetAxesIfTextFieldTookKeyboard();
        EXPECT_GT(Axis("Horizontal"), 0.0f);
    }

    TEST_F(InputManagerTest, TouchesHoldMouseButtonsAndPlaceThePointerAtTheMeanOfTheDirectOnes)
    {
        // The manager is never handed this object, yet takes its touches from it, so assigning
        // source.touches decides what the next simulation call sees.
        TestInputSource source;
        source.touches = { Touch(10.0f, 20.0f), Touch(30.0f, 60.0f) };
        m_Input->SimulateMouseWithTouches(0);
        EXPECT_TRUE(m_Input->GetKey(kFirstMouseButtonKey));
        EXPECT_TRUE(m_Input->GetKey(kFirstMouseButtonKey + 1));
        EXPECT_FALSE(m_Input->GetKey(kFirstMouseButtonKey + 2));
        // The mean of the two touches: (10 + 30) / 2 = 20 and (20 + 60) / 2 = 40. The pointer
        // started at the origin, so the movement equals the position.
        EXPECT_EQ(Vector2f(20.0f, 40.0f), m_Input->GetMousePosition());
        EXPECT_EQ(Vector2f(20.0f, 40.0f), m_Input->GetMouseDelta());

        // An indirect touch neither holds a button nor pulls the pointer.
        source.touches = { Touch(10.0f, 20.0f), Touch(0.0f, 0.0f, kTouchMoved, 1, kTouchIndirect) };
        m_Input->EndFrame();
        m_Input->SimulateMouseWithTouches(0);
        EXPECT_TRUE(m_Input->GetKey(kFirstMouseButtonKey));
        // This button was pressed in an earlier frame, so its release shows in GetKey at once,
        // unlike a press and release within one frame.
        EXPECT_FALSE(m_Input->GetKey(kFirstMouseButtonKey + 1));
        EXPECT_TRUE(m_Input->GetKeyUp(kFirstMouseButtonKey + 1));
        // With the indirect touch counted, the mean would be (5, 10). The movement is the step
        // from the old position: 10 - 20 and 20 - 40.
        EXPECT_EQ(Vector2f(10.0f, 20.0f), m_Input->GetMousePosition());
        EXPECT_EQ(Vector2f(-10.0f, -20.0f), m_Input->GetMouseDelta());

        // Only indirect touches: the pointer stays.
        source.touches = { Touch(0.0f, 0.0f, kTouchMoved, 1, kTouchIndirect) };
        m_Input->EndFrame();
        m_Input->SimulateMouseWithTouches(0);
        // There is no direct touch to take a mean of, so the old position has to be kept, and with
        // it a movement of zero.
        EXPECT_EQ(Vector2f(10.0f, 20.0f), m_Input->GetMousePosition());
        EXPECT_EQ(Vector2f(), m_Input->GetMouseDelta());
        EXPECT_FALSE(m_Input->GetKey(kFirstMouseButtonKey));

        // With the simulation off, touches move the pointer but press nothing.
        m_Input->SetSimulateMouseWithTouches(false);
        source.touches = { Touch(50.0f, 50.0f) };
        m_Input->SimulateMouseWithTouches(0);
        EXPECT_FALSE(m_Input->GetKey(kFirstMouseButtonKey));
        EXPECT_EQ(Vector2f(50.0f, 50.0f), m_Input->GetMousePosition());
    }

    // One expected axis. Buttons are given by key name, so the table does not depend on key codes;
    // "" is the name of an unset button.
    struct AxisRow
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

    // The order is part of the expectation: rows are compared by index, and among axes of one name
    // the first wins a tie. The last three rows are also the ones that version 1 data gains on
    // loading.
    const AxisRow kDefaultRows[] = {
        { "Horizontal", 0, "right", "left", "d", "a", 0, 3, 0.001f, 3, true, false },
        { "Vertical", 0, "up", "down", "w", "s", 0, 3, 0.001f, 3, true, false },
        { "Fire1", 0, "left ctrl", "", "mouse 0", "", 0, 1000, 0.001f, 1000, false, false },
        { "Fire2", 0, "left alt", "", "mouse 1", "", 0, 1000, 0.001f, 1000, false, false },
        { "Fire3", 0, "left shift", "", "mouse 2", "", 0, 1000, 0.001f, 1000, false, false },
        { "Jump", 0, "space", "", "", "", 0, 1000, 0.001f, 1000, false, false },
        { "Mouse X", 1, "", "", "", "", 0, 0, 0, 0.1f, false, false },
        { "Mouse Y", 1, "", "", "", "", 1, 0, 0, 0.1f, false, false },
        { "Mouse ScrollWheel", 1, "", "", "", "", 2, 0, 0, 0.1f, false, false },
        { "Horizontal", 2, "", "", "", "", 0, 0, 0.19f, 1, false, false },
        { "Vertical", 2, "", "", "", "", 1, 0, 0.19f, 1, false, true },
        { "Fire1", 0, "joystick button 0", "", "", "", 0, 1000, 0.001f, 1000, false, false },
        { "Fire2", 0, "joystick button 1", "", "", "", 0, 1000, 0.001f, 1000, false, false },
        { "Fire3", 0, "joystick button 2", "", "", "", 0, 1000, 0.001f, 1000, false, false },
        { "Jump", 0, "joystick button 3", "", "", "", 0, 1000, 0.001f, 1000, false, false },
        { "Submit", 0, "return", "", "joystick button 0", "", 0, 1000, 0.001f, 1000, false, false },
        { "Submit", 0, "enter", "", "space", "", 0, 1000, 0.001f, 1000, false, false },
        { "Cancel", 0, "escape", "", "joystick button 1", "", 0, 1000, 0.001f, 1000, false, false },
    };

    void ExpectDefaultAxes(InputManager& input)
    {
        const InputManager::Axes& axes = input.GetAxes();
        // The loop indexes the table by the axis count, so a different size must end the function
        // here. ASSERT returns from this helper only; the calling test goes on.
        ASSERT_EQ(std::size(kDefaultRows), axes.size());
        for (size_t i = 0; i < axes.size(); ++i)
        {
            const AxisRow& row = kDefaultRows[i];
            const InputAxis& axis = axes[i];
            SCOPED_TRACE(i);
            EXPECT_STREQ(row.name, axis.GetName().c_str());
            // The hash is kept beside the name, so it has to match on every path that fills an
            // axis, reading from data included.
            EXPECT_EQ(HashAxisName(axis.GetName()), axis.GetNameHash());
            EXPECT_EQ(row.type, axis.type);
            EXPECT_STREQ(row.positive, KeyToString(axis.positiveButton));
            EXPECT_STREQ(row.negative, KeyToString(axis.negativeButton));
            EXPECT_STREQ(row.altPositive, KeyToString(axis.altPositiveButton));
            EXPECT_STREQ(row.altNegative, KeyToString(axis.altNegativeButton));
            EXPECT_EQ(row.axis, axis.axis);
            // Exact comparison is right for the floats here: no arithmetic touches them, and each
            // serialized form must bring them back unchanged.
            EXPECT_EQ(row.gravity, axis.gravity);
            EXPECT_EQ(row.dead, axis.dead);
            EXPECT_EQ(row.sensitivity, axis.sensitivity);
            EXPECT_EQ(row.snap, axis.snap);
            EXPECT_EQ(row.invert, axis.invert);
            EXPECT_EQ(0, axis.joyNum);
            EXPECT_TRUE(axis.descriptiveName.empty());
        }
    }

    void WithFreshInputManager(const std::function<void(InputManager&)>& body)
    {
        ScopedInputManager fresh;
        // A new manager already holds the default axes. Without this, a read that did nothing
        // would still pass the comparison with the defaults.
        fresh->GetAxes().clear();
        body(*fresh);
    }

    TEST(InputManagerSettings, TheDefaultAxesAreTheEighteenRowsAndEveryKindCarriesThem)
    {
        ScopedInputManager input;
        ExpectDefaultAxes(*input);
        // Emptied first, so that the rows checked next can only come from Reset and not from
        // construction.
        input->GetAxes().clear();
        input->Reset();
        ExpectDefaultAxes(*input);
        ExpectEveryKindReads<InputManager>(*input, WithFreshInputManager, [](InputManager& read) { ExpectDefaultAxes(read); });

        TypeTree tree;
        GenerateTypeTree(*input, tree, 0);
        // The version stored at the root is what lets a reader tell this data from version 1 and
        // leave out the added axes.
        EXPECT_EQ(2, tree.Root().GetNode().m_Version);
        const TypeTreeIterator axes = tree.Root().Children();
        EXPECT_STREQ("m_Axes", axes.Name());
        EXPECT_STREQ("vector", axes.Type());
        const TypeTreeIterator element = axes.Children().Children().Next();
        EXPECT_STREQ("InputAxis", element.Type());
        const char* const fields[] = { "m_Name", "descriptiveName", "descriptiveNegativeName", "negativeButton",
            "positiveButton", "altNegativeButton", "altPositiveButton", "gravity", "dead", "sensitivity", "snap",
            "invert", "type", "axis", "joyNum" };
        TypeTreeIterator field = element.Children();
        for (const char* name : fields)
        {
            ASSERT_FALSE(field.IsNull()) << name;
            EXPECT_STREQ(name, field.Name());
            // snap and invert take one byte each, so padding is needed after the second to put the
            // int32 type back on a four-byte boundary. No other field may carry the flag, as that
            // would change the layout of stored data.
            EXPECT_EQ(std::string(name) == "invert", (field.GetNode().m_MetaFlag & kMetaAlignBytes) != 0) << name;
            field = field.Next();
        }
        // Nothing may follow joyNum: the list above is complete as well as in order.
        EXPECT_TRUE(field.IsNull());
    }

    // Reads the two buttons as the strings they are stored as, where InputAxis would turn them
    // into codes. The initial "unread" tells a field that was never filled from one stored as "".
    // The type name matches the stored element, and fields not asked for are skipped.
    struct StoredAxisButtons
    {
        core::string positiveButton = core::string("unread");
        core::string negativeButton = core::string("unread");
        static const char* GetTypeString() { return "InputAxis"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(positiveButton, "positiveButton");
            transfer.Transfer(negativeButton, "negativeButton");
        }
    };

    struct StoredButtons
    {
        std::vector<StoredAxisButtons> m_Axes;
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer) { transfer.Transfer(m_Axes, "m_Axes"); }
    };

    TEST(InputManagerSettings, VersionOneDataGainsSubmitAndCancelAndUnnamedButtonsReadAsZero)
    {
        ScopedInputManager source;
        InputManager::Axes& axes = source->GetAxes();
        axes.clear();
        InputAxis axis("Strange");
        // No key has this code, so there is no name to store: it is written as "" and comes back
        // as 0. The second button has a name and must survive the same trip.
        axis.positiveButton = 600;
        axis.negativeButton = Key("a");
        axes.push_back(axis);
        dynamic_array<uint8_t> written;
        WriteObjectToBuffer(*source, written, 0);
        TypeTree tree;
        GenerateTypeTree(*source, tree, 0);

        // The buttons as stored: names, "" for the unnamed code.
        StoredButtons stored;
        SafeReadObject(tree, ToBytes(written), stored, "InputManager");
        ASSERT_EQ(1u, stored.m_Axes.size());
        EXPECT_STREQ("", stored.m_Axes[0].positiveButton.c_str());
        EXPECT_STREQ("a", stored.m_Axes[0].negativeButton.c_str());

        ScopedInputManager current;
        SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { current->SerializeSafeRead(reader); });
        // Reading replaces the default axes of the new manager, and version 2 data gets nothing
        // added.
        ASSERT_EQ(1u, current->GetAxes().size());
        EXPECT_EQ(0, current->GetAxes()[0].positiveButton);
        EXPECT_EQ(Key("a"), current->GetAxes()[0].negativeButton);

        // Only the version in the type tree changes; the bytes stay the same. The three extra axes
        // below therefore come from the version check alone, and they follow the stored one.
        tree.m_Nodes[0].m_Version = 1;
        ScopedInputManager old;
        SafeReadWith(tree, ToBytes(written), [&](SafeReader& reader) { old->SerializeSafeRead(reader); });
        const char* const names[] = { "Strange", "Submit", "Submit", "Cancel" };
        ASSERT_EQ(std::size(names), old->GetAxes().size());
        for (size_t i = 0; i < std::size(names); ++i)
            EXPECT_STREQ(names[i], old->GetAxes()[i].GetName().c_str());
    }
}
