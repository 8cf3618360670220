// The kit's own key numbering, mouse bindings, listening for a binding
// (the found handler's refusal, the per-action limit, a replacement) and
// the bindings' text (a round trip; a bad text refused whole).
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "Platform/InputKit/InputKitActionSet.h"
#include "Platform/InputKit/InputKitKeys.h"
#include "Platform/InputKit/InputKitTestSupport.h"
#include "Tests/Support/LogSink.h"

namespace
{
    // Engine key codes the test reader reports as held. File statics, because the kit is given
    // plain function pointers, which carry no fixture with them.
    std::set<int32_t> s_BindingKeys;
    Vector2f s_BindingMotion;
    bool IsBindingKeyHeld(int32_t key) { return s_BindingKeys.count(key) != 0; }
    Vector2f BindingMotion() { return s_BindingMotion; }

    class InputKitBindingTest : public InputKitTest
    {
    protected:
        InputKitBindingTest()
        {
            InputKitManager::SetKeyReader(&IsBindingKeyHeld);
            InputKitManager::SetMouseReader(&BindingMotion);
        }
        // The statics outlive the fixture, so they are emptied here; a key left in the set would
        // be held at the start of the next test.
        ~InputKitBindingTest() override
        {
            InputKitManager::SetKeyReader(nullptr);
            InputKitManager::SetMouseReader(nullptr);
            s_BindingKeys.clear();
            s_BindingMotion = Vector2f(0.0f, 0.0f);
        }

        // The kit key held for one frame, then let go for one.
        static void Tap(int32_t kitKey)
        {
            s_BindingKeys.insert(InputKitKeyToEngine(kitKey));
            Frame();
            // Lets go of every held key, not just this one. The second frame lets the kit see the
            // release, so a later tap of the same key is a new press.
            s_BindingKeys.clear();
            Frame();
        }
    };

    TEST_F(InputKitBindingTest, TheKitsKeysAndMouseCodesNameTheirKeysButtonsAndMotions)
    {
        const struct
        {
            int32_t kit, engine;
            const char* name;
        } keys[] = { { 13, 27, "Escape" }, { 36, 306, "Left Control" }, { 76, 32, "Space" }, { 83, 276, "Left Arrow" }, { 84, 275, "Right Arrow" },
            { 85, 273, "Up Arrow" }, { 86, 274, "Down Arrow" }, { 50, 97, "A" } };
        for (const auto& key : keys)
        {
            EXPECT_EQ(key.engine, InputKitKeyToEngine(key.kit)) << key.name;
            EXPECT_EQ(key.kit, InputKitKeyFromEngine(key.engine)) << key.name;
            EXPECT_STREQ(key.name, InputKitKeyName(key.kit));
        }
        // 0 means no key: 87 has no engine key. Mouse code 8 has no name, the answer by which
        // LoadBindings refuses it.
        EXPECT_EQ(0, InputKitKeyToEngine(0));
        EXPECT_EQ(0, InputKitKeyToEngine(87));
        EXPECT_EQ(nullptr, InputKitMouseName(8));

        InputKitActionSet set;
        const int32_t fire = set.AddAction("fire"), left = set.AddAction("left"), up = set.AddAction("up");
        set.AddBinding(fire, { kInputKitMouseBinding, kInputKitMouseLeftButton });
        set.AddBinding(left, { kInputKitMouseBinding, kInputKitMouseMoveLeft });
        set.AddBinding(up, { kInputKitMouseBinding, kInputKitMouseMoveUp });
        // The mouse button is read through the key reader, as code 323, while motion comes from
        // the mouse reader.
        s_BindingKeys.insert(323);
        // An x of -0.75 gives move left 0.75; a y of -0.5 is a downward move, so the up binding
        // reads 0, not a negative value.
        s_BindingMotion = Vector2f(-0.75f, -0.5f);
        Frame();
        EXPECT_EQ(1.0f, set.GetAction(fire).GetValue()) << "the left button";
        EXPECT_EQ(0.75f, set.GetAction(left).GetValue()) << "moved left";
        EXPECT_EQ(0.0f, set.GetAction(up).GetValue()) << "moved down, not up";
        EXPECT_EQ("Mouse", std::string(InputKitBindingDeviceName({ kInputKitMouseBinding, 1 })));
        EXPECT_EQ("Left Button", InputKitBindingName({ kInputKitMouseBinding, 1 }));
        EXPECT_EQ("Space", InputKitBindingName({ kInputKitKeyBinding, 32 }));
    }

    TEST_F(InputKitBindingTest, ListeningTakesTheFirstNewInputUnlessRefusedAndNeverPassesTheLimit)
    {
        InputKitActionSet set;
        const int32_t jump = set.AddAction("jump");
        // The starting binding, Space: it takes index 0 and counts toward the limit of three
        // below.
        set.AddBinding(jump, { kInputKitKeyBinding, InputKitKeyToEngine(76) });
        std::vector<std::string> heard;
        InputKitListenOptions options;
        options.maxBindingsPerAction = 3;
        const InputKitBinding escape{ kInputKitKeyBinding, InputKitKeyToEngine(kInputKitKeyEscape) };
        // Returning false refuses the found input. For Escape the handler also ends the listening
        // itself. It holds set by reference, so set must still exist whenever it runs.
        options.onFound = [&set, escape](int32_t, const InputKitBinding& found) {
            if (!(found == escape))
                return true;
            set.StopListening();
            return false;
        };
        options.onAdded = [&heard](int32_t, const InputKitBinding& b) { heard.push_back("added " + InputKitBindingName(b)); };
        options.onRejected = [&heard](int32_t, const InputKitBinding&, const char* why) { heard.push_back(why); };
        set.SetListenOptions(options);

        // Escape cancels the listening without binding Escape.
        ASSERT_TRUE(set.ListenForBinding(jump));
        Tap(kInputKitKeyEscape);
        // -1 means no action listens. The refusal in onFound reaches neither onAdded nor
        // onRejected.
        EXPECT_EQ(-1, set.GetListeningAction());
        EXPECT_EQ(1u, set.GetBindings(jump).size());
        EXPECT_TRUE(heard.empty());
        // Held before the listening began: not new.
        s_BindingKeys.insert(InputKitKeyToEngine(50));
        Frame();
        set.ListenForBinding(jump);
        Frame();
        EXPECT_EQ(jump, set.GetListeningAction()) << "a key held on is no new input";
        // Once a frame has seen the release, the tap of A counts as new. It ends the listening, so
        // the tap of 51 right after adds nothing.
        s_BindingKeys.clear();
        Frame();
        Tap(50);
        Tap(51);
        EXPECT_EQ((std::vector<std::string>{ "added A" }), heard);
        // B fills the limit together with Space and A. The next key is refused for the limit; A,
        // tapped at the limit too, is refused as already bound, so that reason comes first.
        set.ListenForBinding(jump);
        Tap(51);
        set.ListenForBinding(jump);
        Tap(52);
        set.ListenForBinding(jump);
        Tap(50);
        EXPECT_EQ((std::vector<std::string>{ "added A", "added B", "the action has its most bindings", "the action has this binding already" }), heard);
        EXPECT_EQ(3u, set.GetBindings(jump).size()) << "never more than the limit";
        // A replacement takes the binding's place, even at the limit.
        set.ListenForBinding(jump, 0);
        // Index 0 is Space's place; the upward motion takes it over.
        s_BindingMotion = Vector2f(0.0f, 1.0f);
        Frame();
        EXPECT_EQ((InputKitBinding{ kInputKitMouseBinding, kInputKitMouseMoveUp }), set.GetBindings(jump)[0]);
        set.ResetBindings(jump);
        EXPECT_EQ(1u, set.GetBindings(jump).size());
    }

    TEST_F(InputKitBindingTest, SavedBindingsLoadBackEqualAndABadTextChangesNothing)
    {
        InputKitActionSet set;
        const int32_t fire = set.AddAction("fire"), left = set.AddAction("left");
        // One binding of each kind, so the saved text shows all three kind words.
        set.AddBinding(fire, { kInputKitKeyBinding, 306 });
        set.AddBinding(fire, { kInputKitControlBinding, 19 });
        set.AddBinding(fire, { kInputKitMouseBinding, 1 });
        set.AddBinding(left, { kInputKitKeyBinding, 276 });
        const std::string saved = set.SaveBindings();
        EXPECT_EQ("fire key 306 control 19 mouse 1\nleft key 276\n", saved);
        // Makes the set differ from the text, so the load has something to restore; left has no
        // binding at this point.
        set.RemoveBinding(fire, 0);
        set.RemoveBinding(left, 0);
        ASSERT_TRUE(set.LoadBindings(saved));
        EXPECT_EQ(saved, set.SaveBindings());

        // In order: an unknown action after a good line, a missing code, an unknown kind, five
        // digits, a key the kit lacks, a nameless mouse code, a control below 1, an action listed
        // twice and a minus sign. The good line in the first text shows that nothing is applied
        // before the whole text is read.
        const char* const bad[] = { "fire key 306\nright key 275\n", "fire key\n", "fire pedal 3\n", "fire key 99999\n", "fire key 5\n",
            "fire mouse 8\n", "fire control 0\n", "fire key 306\nfire key 276\n", "fire key -1\n" };
        for (const char* text : bad)
        {
            SCOPED_TRACE(text);
            LogCapture log(LogCapture::kAllowErrors);
            EXPECT_FALSE(set.LoadBindings(text));
            EXPECT_EQ(saved, set.SaveBindings()) << "refused whole";
        }
        ASSERT_TRUE(set.LoadBindings("left\n"));
        EXPECT_TRUE(set.GetBindings(left).empty()) << "a listed action without bindings has none";
        EXPECT_EQ(3u, set.GetBindings(fire).size()) << "an action not listed keeps its own";
    }
}
