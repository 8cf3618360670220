/*
 * Checks InputScript through its public calls, with short script texts written into each test. The
 * first test goes the whole way: a parsed script is applied to a scripted controller and the
 * device is read back after each frame. The others parse and then query the stored lines, covering
 * refused texts, touches, keys and typing. Each kind of line is kept in its own list with its own
 * frame order, so several tests mix kinds in one text to show that they do not disturb each other.
 */
#include <gtest/gtest.h>
#include "Platform/InputKit/InputKitTestSupport.h"
#include "Platform/InputKit/InputScript.h"

namespace
{
    using InputScriptTest = InputKitTest;

    // Two names the tests know, one of them with a space.
    int32_t TestKeyCode(const core::string& name)
    {
        // The 0 for other names is the lookup's way of saying "unknown", which makes Parse refuse
        // the line, as the "up" case below relies on.
        return name == "right" ? 275 : (name == "left shift" ? 304 : 0);
    }

    TEST_F(InputScriptTest, EachLineHoldsFromItsFrameUntilTheNextLinesFrame)
    {
        InputScript script;
        core::string error;
        // The text also carries what Parse has to tolerate: a comment, a blank line, leading
        // spaces, a carriage return and a last line without a newline. Three controller lines are
        // left.
        ASSERT_TRUE(script.Parse("# aim first\n"
                                 "3 0 0 1 0 0\n"
                                 "\n"
                                 "  5 0.5 -0.25 0 1 33\r\n"
                                 "9 0 0 0 0 0",
                        error))
            << error.c_str();
        ASSERT_EQ(3u, script.GetLines().size());
        InputKitDevice& pad = Source().AddController("script");
        // frame: right stick x, left stick (x, y), Action1 and the right
        // trigger (bits 0 and 5 of 33) held.
        struct Expected
        {
            int32_t frame;
            float rightX, rightY, leftX, leftY;
            bool buttons;
        };
        // Rows give the right stick first, while a script line gives the left first, so "5 0.5
        // -0.25 0 1 33" becomes 0, 1, 0.5, -0.25, true. Frame 1 lies before the first line, 4 and
        // 8 are the last frames before a change, and 40 shows that the last line holds on without
        // end.
        const Expected expected[] = {
            { 1, 0, 0, 0, 0, false },
            { 3, 1, 0, 0, 0, false },
            { 4, 1, 0, 0, 0, false },
            { 5, 0, 1, 0.5f, -0.25f, true },
            { 8, 0, 1, 0.5f, -0.25f, true },
            { 9, 0, 0, 0, 0, false },
            { 40, 0, 0, 0, 0, false },
        };
        for (const Expected& step : expected)
        {
            SCOPED_TRACE(step.frame);
            // Apply has to come before Frame: it sets what the source holds, and the pad's
            // controls take that over when the device is updated.
            script.Apply(step.frame, Source(), pad);
            Frame();
            EXPECT_EQ(step.rightX, pad.GetStick(kInputKitRightStick).x);
            EXPECT_EQ(step.rightY, pad.GetStick(kInputKitRightStick).y);
            EXPECT_EQ(step.leftX, pad.GetStick(kInputKitLeftStick).x);
            EXPECT_EQ(step.leftY, pad.GetStick(kInputKitLeftStick).y);
            EXPECT_EQ(step.buttons, pad.FindControl(kInputControlAction1).IsPressed());
            EXPECT_EQ(step.buttons, pad.FindControl(kInputControlRightTrigger).IsPressed());
            // Action2 and the left trigger are bits 1 and 4, next to the two held bits, so a mask
            // read one place off would show up here.
            EXPECT_FALSE(pad.FindControl(kInputControlAction2).IsPressed());
            EXPECT_FALSE(pad.FindControl(kInputControlLeftTrigger).IsPressed());
        }
    }

    TEST(InputScript, AMalformedLineIsRefusedWithItsNumberAndLeavesTheScriptEmpty)
    {
        struct Case
        {
            const char* text;
            const char* error;
        };
        const Case cases[] = {
            { "1 0 0 0 0 0\n2 0 0 0 0\n", "line 2: expected \"frame left-x left-y right-x right-y buttons\"" },
            { "1 0 0 0 0 0 7\n", "line 1: unexpected text after the buttons" },
            { "1 0 0 0 0 x\n", "line 1: expected \"frame left-x left-y right-x right-y buttons\"" },
            { "1 0 0 0 0 -1\n", "line 1: expected \"frame left-x left-y right-x right-y buttons\"" },
            { "4 0 0 0 0 0\n4 1 0 0 0 0\n", "line 2: frame 4 does not follow frame 4" },
            { "0 0 0 0 0 0\n", "line 1: frame 0 does not follow frame 0" },
            { "1 1.5 0 0 0 0\n", "line 1: a stick value outside -1 to 1" },
            { "1 0 0 nan 0 0\n", "line 1: a stick value outside -1 to 1" },
            { "# note\n1 0 0 0 0 256\n", "line 2: a button bit past bit 7" },
            { "1 touches 0 10\n", "line 1: expected \"frame touches finger x y [finger x y ...]\"" },
            { "1 touches 0 10 x\n", "line 1: expected \"frame touches finger x y [finger x y ...]\"" },
            { "1 touches 0 1 2 0 3 4\n", "line 1: finger 0 twice" },
            { "1 touches 0 inf 2\n", "line 1: a touch position that is not a number" },
            { "3 touches\n3 touches 1 1 1\n", "line 2: frame 3 does not follow touch frame 3" },
            { "1 touches cancel 0 1 1\n", "line 1: unexpected text after \"cancel\"" },
            { "2 keys right\n2 keys\n", "line 2: frame 2 does not follow key frame 2" },
            { "1 keys right up\n", "line 1: unknown key \"up\"" },
            { "1 keys \"left shift\n", "line 1: a key name without its closing quote" },
            { "x keys right\n", "line 1: expected \"frame keys name [name ...]\"" },
            { "4 type\n", "line 1: nothing to type" },
            { "4 type \r\n", "line 1: nothing to type" },
            { "4 return now\n", "line 1: unexpected text after \"return\"" },
            { "x escape\n", "line 1: expected \"frame escape\"" },
            { "x type a\n", "line 1: expected \"frame type <text>\"" },
            { "0 backspace\n", "line 1: frame 0 before the first frame, 1" },
            { "5 type a\n4 return\n", "line 2: frame 4 comes before typing frame 5" },
        };
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.text);
            InputScript script;
            core::string error;
            // A good script is parsed first so that the controller and key lists hold something:
            // the refused text then has to clear old lines as well as its own. Cases such as "5
            // type a\n4 return\n" fail after a good line, which must not remain either.
            ASSERT_TRUE(script.Parse("1 0 0 0 0 1\n1 keys right\n", error, &TestKeyCode));
            EXPECT_FALSE(script.Parse(c.text, error, &TestKeyCode));
            EXPECT_STREQ(c.error, error.c_str());
            EXPECT_TRUE(script.GetLines().empty());
            EXPECT_TRUE(script.GetTouchLines().empty());
            EXPECT_TRUE(script.GetKeyLines().empty());
            EXPECT_TRUE(script.GetTextLines().empty());
        }
    }

    TEST(InputScript, TouchLinesHoldTheirFingersUntilTheNextTouchLine)
    {
        InputScript script;
        core::string error;
        // The controller line and the first touch line share frame 2, which is allowed because
        // frames have to rise only among lines of one kind.
        ASSERT_TRUE(script.Parse("2 0 0 0 0 1\n2 touches 0 10.5 20 3 400 300\n5 touches\n", error)) << error.c_str();
        EXPECT_EQ(1u, script.GetLines().size()) << "controller lines keep their own frames";
        EXPECT_TRUE(script.FingersAt(1).empty());
        ASSERT_EQ(2u, script.FingersAt(4).size());
        // Fingers keep the order of the line, so index 1 is the second triple, "3 400 300".
        EXPECT_EQ(3, script.FingersAt(4)[1].id);
        EXPECT_EQ(10.5f, script.FingersAt(2)[0].position.x);
        EXPECT_TRUE(script.FingersAt(5).empty()) << "an empty list lifts them all";
        EXPECT_FALSE(script.CancelsTouchesAt(5)) << "lifted, not cancelled";

        // Parsing again on the same object replaces the earlier lines, so the old empty list at
        // frame 5 plays no part here.
        ASSERT_TRUE(script.Parse("2 touches 0 1 1\n6 touches cancel\n", error)) << error.c_str();
        EXPECT_TRUE(script.FingersAt(7).empty());
        // FingersAt answers an empty list after a cancel just as after a lift; CancelsTouchesAt is
        // what tells the two apart.
        EXPECT_TRUE(script.CancelsTouchesAt(6));
        EXPECT_FALSE(script.CancelsTouchesAt(7)) << "a cancel happens once, at its frame";
    }

    TEST(InputScript, KeyLinesHoldTheirKeysUntilTheNextKeyLine)
    {
        InputScript script;
        core::string error;
        // The touch line at frame 3 stands before a key line at frame 2, which would be refused if
        // both kinds shared one frame order.
        ASSERT_TRUE(script.Parse("3 touches 0 1 1\n2 keys right \"left shift\"\n4 keys\n6 keys right\n", error, &TestKeyCode)) << error.c_str();
        EXPECT_EQ(1u, script.GetTouchLines().size()) << "touch lines keep their own frames";
        EXPECT_TRUE(script.KeysAt(1).empty());
        // The quotes make "left shift" one name, and the codes come in the order written. Frame 3
        // has no line of its own and takes the one from frame 2.
        EXPECT_EQ((InputScript::KeyCodes{ 275, 304 }), script.KeysAt(3));
        EXPECT_TRUE(script.KeysAt(4).empty()) << "an empty list releases them all";
        EXPECT_EQ((InputScript::KeyCodes{ 275 }), script.KeysAt(9));
        // Without a lookup no name is known.
        EXPECT_FALSE(script.Parse("1 keys right\n", error));
        EXPECT_STREQ("line 1: unknown key \"right\"", error.c_str());
    }

    TEST(InputScript, TypingLinesHappenOnceAtTheirFrameInFileOrder)
    {
        InputScript script;
        core::string error;
        // Three typing lines share frame 3, unlike touch and key lines, whose frames must rise
        // strictly. The two spaces in "type  x" are one separator and one typed space.
        ASSERT_TRUE(script.Parse("2 touches 0 1 1\n"
                                 "3 type hello world \r\n"
                                 "3 backspace\n"
                                 "3 type  x\n"
                                 "5 return\n"
                                 "9 escape\n",
                        error))
            << error.c_str();
        EXPECT_EQ(1u, script.GetTouchLines().size()) << "touch lines keep their own frames";
        EXPECT_TRUE(script.TypingAt(2).empty());
        // TypingAt returns a new list by value, so it is kept in a local here, whereas FingersAt
        // and KeysAt return references.
        const InputScript::TextLines third = script.TypingAt(3);
        ASSERT_EQ(3u, third.size());
        EXPECT_EQ(InputScript::TextLine::kType, third[0].kind);
        EXPECT_STREQ("hello world ", third[0].text.c_str()) << "the rest of the line after one space, its carriage return left out";
        EXPECT_EQ(InputScript::TextLine::kBackspace, third[1].kind);
        EXPECT_STREQ(" x", third[2].text.c_str());
        EXPECT_TRUE(script.TypingAt(4).empty()) << "typing is not held";
        ASSERT_EQ(1u, script.TypingAt(5).size());
        EXPECT_EQ(InputScript::TextLine::kReturn, script.TypingAt(5)[0].kind);
        EXPECT_EQ(InputScript::TextLine::kEscape, script.TypingAt(9)[0].kind);
    }
}
