/*
 * Runs action sets against simulated controllers and a simulated keyboard. Each test sets control
 * values on the source and puts key codes into s_HeldKeys, then calls Frame to have the kit update
 * its devices and sets before it reads the actions. Nothing reaches an action until that call, so
 * each Frame is one step of press, hold or release.
 */
#include <gtest/gtest.h>
#include <set>
#include "Platform/InputKit/InputKitActionSet.h"
#include "Platform/InputKit/InputKitTestSupport.h"

namespace
{
    // Kept outside the fixture because the key reader is a plain function without access to it.
    // The fixture's destructor empties it, so no key stays held into the next test.
    std::set<int32_t> s_HeldKeys;
    bool IsHeld(int32_t key) { return s_HeldKeys.count(key) != 0; }

    class InputKitActionSetTest : public InputKitTest
    {
    protected:
        InputKitActionSetTest() { InputKitManager::SetKeyReader(&IsHeld); }
        ~InputKitActionSetTest() override
        {
            InputKitManager::SetKeyReader(nullptr);
            s_HeldKeys.clear();
        }
    };

    constexpr int32_t kKeyA = 97;
    constexpr int32_t kKeyD = 100;

    TEST_F(InputKitActionSetTest, AnActionTakesTheLargestOfItsKeyAndControlBindings)
    {
        InputKitDevice& pad = Source().AddController("pad");
        InputKitActionSet set;
        const int32_t fire = set.AddAction("fire");
        ASSERT_TRUE(set.AddBinding(fire, { kInputKitKeyBinding, kKeyA }));
        ASSERT_TRUE(set.AddBinding(fire, { kInputKitControlBinding, kInputControlRightTrigger }));
        EXPECT_FALSE(set.AddBinding(fire + 1, { kInputKitKeyBinding, kKeyA })) << "no such action";

        Source().SetValue(pad, kInputControlRightTrigger, 0.25f);
        Frame();
        EXPECT_EQ(0.25f, set.GetAction(fire).GetValue());
        EXPECT_TRUE(set.GetAction(fire).WasPressed());
        s_HeldKeys.insert(kKeyA);
        Frame();
        // The held key's 1 wins over the trigger's 0.25, which is still set.
        EXPECT_EQ(1.0f, set.GetAction(fire).GetValue());
        EXPECT_TRUE(set.GetAction(fire).IsPressed());
        // The trigger had already pressed the action, so the key joining in raises the value
        // without a second press edge.
        EXPECT_FALSE(set.GetAction(fire).WasPressed()) << "still held";
        s_HeldKeys.clear();
        Source().SetValue(pad, kInputControlRightTrigger, 0.0f);
        Frame();
        EXPECT_TRUE(set.GetAction(fire).WasReleased());
    }

    TEST_F(InputKitActionSetTest, ASetReadsItsOwnDeviceOrTheActiveOne)
    {
        InputKitDevice& first = Source().AddController("first");
        InputKitDevice& second = Source().AddController("second");
        InputKitActionSet anyDevice, firstOnly;
        for (InputKitActionSet* set : { &anyDevice, &firstOnly })
            set->AddBinding(set->AddAction("jump"), { kInputKitControlBinding, kInputControlAction1 });
        firstOnly.SetDeviceSerial(first.GetSerial());

        Source().SetButton(second, kInputControlAction1, true);
        Frame();
        // Only the second pad has input, so it is the active device; the set tied to the first pad
        // must not see it.
        EXPECT_TRUE(anyDevice.GetAction(0).IsPressed());
        EXPECT_FALSE(firstOnly.GetAction(0).IsPressed());
        Source().SetButton(first, kInputControlAction1, true);
        Frame();
        EXPECT_TRUE(firstOnly.GetAction(0).WasPressed());

        // A device that is gone reads as nothing.
        Source().Remove(first);
        Frame();
        EXPECT_FALSE(firstOnly.GetAction(0).IsPressed());
    }

    TEST_F(InputKitActionSetTest, ATwoAxisActionIsPositiveMinusNegative)
    {
        InputKitDevice& pad = Source().AddController("pad");
        InputKitActionSet set;
        const int32_t left = set.AddAction("left"), right = set.AddAction("right");
        const int32_t down = set.AddAction("down"), up = set.AddAction("up");
        set.AddBinding(left, { kInputKitControlBinding, kInputControlLeftStickLeft });
        set.AddBinding(right, { kInputKitKeyBinding, kKeyD });
        set.AddBinding(down, { kInputKitControlBinding, kInputControlLeftStickDown });
        set.AddBinding(up, { kInputKitControlBinding, kInputControlLeftStickUp });
        const int32_t move = set.AddTwoAxisAction(left, right, down, up);
        // up + 1 is one past the last action, and a single bad index refuses the whole two-axis
        // action.
        EXPECT_EQ(-1, set.AddTwoAxisAction(left, right, down, up + 1));

        Source().SetStick(pad, kInputKitLeftStick, Vector2f(-0.5f, -0.25f));
        s_HeldKeys.insert(kKeyD);
        Frame();
        const Vector2f value = set.GetTwoAxisAction(move);
        // x is 1 from the key less 0.5 from the stick's left side. y is 0 less 0.25 from the
        // stick's down side.
        EXPECT_EQ(0.5f, value.x);
        EXPECT_EQ(-0.25f, value.y);
        EXPECT_EQ(0.0f, set.GetTwoAxisAction(move + 1).x);
    }
}
