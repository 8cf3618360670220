// Windows through the dispatcher: a layout behaviour declares them in every
// pass and the window list routes each event to one of them, paints them
// back to front and drops the ones nobody declared. The window functions
// are the fixture's window hook.
#include <utility>
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindowList.h"
#include "Runtime/IMGUI/IMGUIDispatchTestSupport.h"
#include "Runtime/Mono/ScriptingExceptions.h"

namespace GUIWindowDispatchTests
{
    using namespace IMGUIDispatchTests;

    // A window the behaviour declares in every pass.
    struct Declared
    {
        int32_t id;
        Rectf rect;
        // Declares the rect the last declaration gave back, as scripts do.
        bool keepsRect = false;
        // Left out of a braced list it stays false, so { 1, rect, true } keeps its rect and { 1,
        // rect, false, true } is modal.
        bool modal = false;
    };

    // Runs one behaviour whose OnGUI declares m_Windows in order and then calls m_InPass. A test
    // fills m_Windows, sets the window hook, sends events with Send or Paint and reads the
    // resulting records through Windows().
    class GUIWindowDispatch : public IMGUIDispatch
    {
    protected:
        void SetUp() override
        {
            IMGUIDispatch::SetUp();
            Make("L", true);
            // The windows are declared before m_InPass runs, so m_InPass can already look them up
            // and move them within the same pass.
            OnGUIHook() = [this](const std::string&) {
                Declare();
                if (m_InPass)
                    m_InPass(GetCurrentGUIState());
            };
        }

        // Runs once per pass, so an event that comes with a layout pass declares each window
        // twice.
        void Declare()
        {
            // Any live script object stands for the function: the hook runs.
            const Ref<TarvoEngine::GUIContent> content = New<TarvoEngine::GUIContent>();
            // Taken by reference, because a kept rect is written back into m_Windows for the next
            // pass to declare.
            for (Declared& window : m_Windows)
            {
                GUIWindowDeclaration declaration;
                declaration.id = window.id;
                declaration.clientRect = window.rect;
                declaration.function = ToScriptingObject(content.GetObject());
                declaration.title = content.GetObject();
                declaration.modal = window.modal;
                // Records the rect handed in, before DoWindow can answer with a different one.
                m_Passed.push_back(window.rect);
                const Rectf rect = DoWindow(GetCurrentGUIState(), declaration);
                if (window.keepsRect)
                    window.rect = rect;
            }
        }

        // A frame event at the GUI point; its type once the GUIs saw it.
        int64_t Send(int64_t type, float x, float y)
        {
            InputEventRecord event(0);
            event.type = type;
            event.mousePosition = Vector2f(x, y);
            DoGUIEvent(event, true);
            // The dispatcher works on this record in place, so a consumed event comes back as
            // kEventUsed and one nobody took keeps its type.
            return event.type;
        }

        // Sends a repaint at the given mouse position. The position matters even for painting,
        // since it decides which window may hover.
        void Paint(float x, float y)
        {
            InputEventRecord event(0);
            event.type = kEventRepaint;
            event.mousePosition = Vector2f(x, y);
            DoGUIEvent(event, false);
        }

        // Dereferences the list without a check. DoWindow makes the list on first use, so a pass
        // that declared a window has to come first.
        GUIWindowList& Windows() { return *GetGUIDispatcher()->focus[0].windows; }

        std::vector<Declared> m_Windows;
        // Grows by one entry per declaration; a test clears it before the event it wants to look
        // at.
        std::vector<Rectf> m_Passed;
        std::function<void(DisplayGUIState&)> m_InPass;
    };

    // The windows the hook ran for, with the event type and whether hover
    // was allowed.
    struct WindowCall
    {
        int32_t id;
        int64_t type;
        bool hover;

        // Lets whole call sequences be compared as vectors, so order, event type and hover are
        // checked together.
        bool operator==(const WindowCall&) const = default;
    };

    // The list is static and outlives a single test, so each test clears it before the calls it
    // compares.
    std::vector<WindowCall>& Calls()
    {
        static std::vector<WindowCall> s_Calls;
        return s_Calls;
    }

    // Reads the event type while the window function runs; a later use of the event would change
    // it.
    void RecordWindowCall(int32_t id)
    {
        const DisplayGUIState& state = GetCurrentGUIState();
        Calls().push_back({ id, state.currentEvent->type, state.shared->hoverAllowed });
    }

    TEST_F(GUIWindowDispatch, ADraggedWindowKeepsItsRectAndAWindowNobodyDeclaresGoesWithItsFocus)
    {
        // The third value makes the behaviour declare whatever rect DoWindow last returned, which
        // is how the dragged position survives into later passes.
        m_Windows = { { 1, Rectf(100, 50, 200, 150), true } };
        GUIBracket::WindowHook() = [](int32_t) { DragWindow(GetCurrentGUIState(), Rectf(0, 0, 200, 20)); };
        EXPECT_EQ(kEventUsed, Send(kEventMouseDown, 150, 60)) << "a press on the title bar starts the drag";
        EXPECT_EQ(1, Windows().focusedWindow);
        // The hot control is what ties the coming drag and release to this window's DragWindow
        // call.
        EXPECT_NE(0u, GetSharedGUIState().hotControl);

        m_Passed.clear();
        // The press was at (150, 60) and the mouse is now at (200, 90), a move of (50, 30). The
        // window origin goes from (100, 50) to (150, 80) and the size stays 200 by 150.
        EXPECT_EQ(kEventUsed, Send(kEventMouseDrag, 200, 90));
        // The layout pass and the drag event each declared the rect from
        // before the drag; the second declaration kept the dragged one.
        EXPECT_EQ((std::vector<Rectf>{ Rectf(100, 50, 200, 150), Rectf(100, 50, 200, 150) }), m_Passed);
        EXPECT_EQ(Rectf(150, 80, 200, 150), m_Windows[0].rect);
        EXPECT_EQ(kEventUsed, Send(kEventMouseUp, 200, 90));
        EXPECT_EQ(0u, GetSharedGUIState().hotControl);
        // Two further frames show that the position holds once the moved flag has been used up,
        // because the behaviour now declares the dragged rect itself.
        Paint(0, 0);
        Paint(0, 0);
        EXPECT_EQ(Rectf(150, 80, 200, 150), Windows().windows[0]->rect);
        // The release cleared the hot control, so DragWindow ignores this event and its type comes
        // back unchanged.
        EXPECT_EQ(kEventMouseDrag, Send(kEventMouseDrag, 300, 300)) << "no drag without a press";

        // With nothing declared, the next layout pass leaves the record unused. It is destroyed,
        // and the focus on its id falls back to -1.
        m_Windows.clear();
        Paint(0, 0);
        EXPECT_TRUE(Windows().windows.empty());
        EXPECT_EQ(-1, Windows().focusedWindow);
    }

    TEST_F(GUIWindowDispatch, APressBringsAWindowToTheFrontAndOnlyTheFrontmostUnderTheMouseHovers)
    {
        // 2 overlaps 1 on (50, 50)-(100, 100); 1, declared first, starts in front.
        m_Windows = { { 1, Rectf(0, 0, 100, 100) }, { 2, Rectf(50, 50, 100, 100) } };
        GUIBracket::WindowHook() = &RecordWindowCall;
        std::vector<bool> behaviourHover;
        // Layout passes are skipped, so a single Paint adds exactly one value.
        m_InPass = [&behaviourHover](DisplayGUIState& state) {
            if (state.currentEvent->type == kEventRepaint)
                behaviourHover.push_back(state.shared->hoverAllowed);
        };
        Calls().clear();
        // The point (75, 75) lies in both windows. Layout visits them front to back, 1 then 2, and
        // the repaint goes back to front, 2 then 1, so the front window is drawn over the other.
        // Hover is allowed in window 1 alone.
        Paint(75, 75);
        // Back to front; the behaviour under a window shows no hover.
        EXPECT_EQ((std::vector<WindowCall>{ { 1, kEventLayout, true }, { 2, kEventLayout, true }, { 2, kEventRepaint, false }, { 1, kEventRepaint, true } }),
            Calls());
        EXPECT_EQ((std::vector<bool>{ false }), behaviourHover);

        Calls().clear();
        // The point (120, 120) is outside window 1, which ends at 100, and inside window 2, which
        // spans 50 to 150. The two layout calls come first, so the press is the call at index 2.
        Send(kEventMouseDown, 120, 120);
        EXPECT_EQ((WindowCall{ 2, kEventMouseDown, true }), Calls()[2]) << "the press went to the window only it covers";
        EXPECT_EQ(2, Windows().focusedWindow);
        Calls().clear();
        // The press moved window 2 to the front, so at the same point both orders are now reversed
        // and hover belongs to window 2.
        Paint(75, 75);
        EXPECT_EQ((std::vector<WindowCall>{ { 2, kEventLayout, true }, { 1, kEventLayout, true }, { 1, kEventRepaint, false }, { 2, kEventRepaint, true } }),
            Calls());
        Calls().clear();
        Send(kEventMouseDown, 75, 75);
        EXPECT_EQ(2, Calls()[2].id) << "the front window is hit first";
    }

    TEST_F(GUIWindowDispatch, TheRectCallsAWindowsOwnIdsAndMisuseOutsideOrInsideAWindow)
    {
        m_Windows = { { 1, Rectf(10, 10, 50, 50), true } };
        std::vector<std::pair<const char*, int32_t>> ids;
        GUIBracket::WindowHook() = [&ids](int32_t) {
            DisplayGUIState& state = GetCurrentGUIState();
            // Asks with the same hint, 5, as the behaviour does below, so that only the list the
            // id comes from differs.
            ids.push_back({ "window", GetControlID(state, 5, kFocusKeyboard) });
            GUIWindowDeclaration inner;
            inner.id = 9;
            inner.clientRect = Rectf(1, 2, 3, 4);
            // A nested declaration is refused with an empty rect, not with the client rect (1, 2,
            // 3, 4) it passed.
            EXPECT_EQ(Rectf(0, 0, 0, 0), DoWindow(state, inner));
        };
        m_InPass = [&ids](DisplayGUIState& state) {
            // Limits the checks to the repaint, so the behaviour adds one id and the drag error is
            // logged once.
            if (state.currentEvent->type != kEventRepaint)
                return;
            ids.push_back({ "behaviour", GetControlID(state, 5, kFocusKeyboard) });
            DragWindow(state, Rectf(0, 0, 10, 10));
            EXPECT_EQ(Rectf(0, 0, 0, 0), GetWindowRect(state, 7));
            // Moving to the rect the window already has must not set moved; otherwise the next
            // declaration would be ignored for no reason.
            MoveWindow(state, 1, Rectf(10, 10, 50, 50));
            EXPECT_FALSE(state.windows->windows[0]->moved) << "its own rect moves nothing";
            // Both declarations of this Paint are already done, so the flag stays set until the
            // next frame's layout pass.
            MoveWindow(state, 1, Rectf(30, 30, 50, 50));
            EXPECT_TRUE(state.windows->windows[0]->moved);
            EXPECT_EQ(Rectf(30, 30, 50, 50), GetWindowRect(state, 1));
        };
        {
            LogCapture log;
            Paint(0, 0);
            EXPECT_TRUE(log.ExpectMessage("Dragwindow can only be called within a window callback", kLogTypeError));
            // The window function runs in the layout and again in the repaint, and its nested
            // DoWindow logs each time.
            for (int32_t i = 0; i < 2; ++i)
                EXPECT_TRUE(log.ExpectMessage("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a OnGUI code path.",
                    kLogTypeError));
        }
        // Without the hook the second frame does not move the window again. Its layout pass still
        // declares (10, 10, 50, 50), but the moved flag makes DoWindow return (30, 30, 50, 50),
        // which the behaviour then keeps.
        m_InPass = nullptr;
        Paint(0, 0);
        EXPECT_EQ(Rectf(30, 30, 50, 50), m_Windows[0].rect) << "the next declaration kept the moved rect";
        // The window's list and the behaviour's each keep their own id for
        // the same hint.
        ASSERT_EQ(5u, ids.size());
        // The order is window in the first layout, behaviour and then window in the first repaint,
        // and window twice in the second frame. That puts the behaviour's id at index 1.
        EXPECT_STREQ("behaviour", ids[1].first);
        EXPECT_NE(ids[0].second, ids[1].second);
        for (size_t i : { 2u, 3u, 4u })
            EXPECT_EQ(ids[0].second, ids[i].second) << i;
    }

    TEST_F(GUIWindowDispatch, AThrowingWindowFunctionIsHandedToTheScriptAndTheOtherWindowsStillRun)
    {
        m_Windows = { { 1, Rectf(0, 0, 50, 50) }, { 2, Rectf(100, 0, 50, 50) } };
        // The call is recorded before the throw, so the failing window still shows up in the
        // counts.
        GUIBracket::WindowHook() = [](int32_t id) {
            RecordWindowCall(id);
            if (id == 2)
                RaiseInvalidCastException();
        };
        // Runs the same frame with the exception left unhandled and then handled. The call order
        // must be the same both times; only the logging differs.
        for (bool handled : { false, true })
        {
            SCOPED_TRACE(handled);
            GUIBracket::HandlesExceptions() = handled;
            Calls().clear();
            LogCapture log(LogCapture::kAllowErrors);
            Paint(0, 0);
            // Window 2 is at the back: it throws first, in the layout and the repaint.
            ASSERT_EQ(4u, Calls().size());
            // Layout goes 1, 2 and the repaint 2, 1, so a last call for window 1 shows that
            // painting went on after window 2 threw.
            EXPECT_EQ(1, Calls()[3].id);
            // The nesting depth and the clip stack must be unwound after a throw too, or later
            // passes would start inside the failed window.
            EXPECT_EQ(0, GetGUIState(0).onGUIDepth);
            EXPECT_TRUE(GetGUIState(0).clip.entries.empty());
            size_t logged = 0;
            for (const CapturedLogMessage& message : log.GetMessages())
                logged += message.message.find("InvalidCastException") != std::string::npos ? 1 : 0;
            // Unhandled, the exception is logged once for the layout and once for the repaint;
            // handled, it is not logged.
            EXPECT_EQ(handled ? 0u : 2u, logged);
        }
    }

    TEST_F(GUIWindowDispatch, AModalWindowTakesEveryPressAndPaintsLastAndASecondOneIsRefused)
    {
        m_Windows = { { 1, Rectf(100, 100, 50, 50), false, true }, { 2, Rectf(0, 0, 300, 300) } };
        GUIBracket::WindowHook() = &RecordWindowCall;
        Paint(0, 0);
        ASSERT_NE(nullptr, Windows().modalWindow);
        EXPECT_EQ(1, Windows().modalWindow->id);
        // The modal window is held apart from the list, so only window 2 is counted here.
        ASSERT_EQ(1u, Windows().windows.size());

        Calls().clear();
        SeenLog().clear();
        // Over window 2, outside the modal one.
        EXPECT_EQ(kEventIgnore, Send(kEventMouseDown, 10, 10));
        // Window 2 covers (10, 10) but gets only its layout call. The press goes to window 1,
        // although the point is outside its rect.
        EXPECT_EQ((std::vector<WindowCall>{ { 1, kEventLayout, true }, { 2, kEventLayout, true }, { 1, kEventMouseDown, true } }), Calls());
        EXPECT_EQ(int32_t(kEventIgnore), SeenLog().back().type) << "the behaviour under it sees nothing";

        Calls().clear();
        Paint(10, 10);
        // Hover follows the same rule: window 2 is under the mouse and is denied it, while the
        // modal window is allowed it and paints last.
        EXPECT_EQ((std::vector<WindowCall>{ { 1, kEventLayout, true }, { 2, kEventLayout, true }, { 2, kEventRepaint, false }, { 1, kEventRepaint, true } }),
            Calls());

        m_Windows.push_back({ 3, Rectf(0, 0, 10, 10), false, true });
        // Two ways to ask for a second modal window: window 2 already exists and stays an ordinary
        // window, while window 3 is new and gets no record at all. Each case logs its own error.
        m_Windows[1].modal = true;
        LogCapture log(LogCapture::kAllowErrors);
        Paint(0, 0);
        EXPECT_TRUE(log.ExpectMessage("Attempting to show modal windows at once; the newer windows will not be modal", kLogTypeError));
        EXPECT_TRUE(log.ExpectMessage("You cannot show two modal windows at once", kLogTypeError));
        EXPECT_EQ(1, Windows().modalWindow->id);
        EXPECT_EQ(1u, Windows().windows.size()) << "the refused window is not made";
    }

    TEST_F(GUIWindowDispatch, TabInsideAFocusedWindowGoesRoundItsControlsOnly)
    {
        m_Windows = { { 1, Rectf(100, 0, 100, 100) } };
        std::vector<int32_t> windowIDs;
        int32_t behaviourID = 0;
        GUIBracket::WindowHook() = [&windowIDs](int32_t) {
            // The function runs in several passes, so the ids are collected afresh each time and
            // the vector always holds one pass.
            windowIDs.clear();
            for (int32_t hint = 1; hint <= 2; ++hint)
                windowIDs.push_back(GetControlID(GetCurrentGUIState(), hint, kFocusKeyboard));
        };
        m_InPass = [&behaviourID](DisplayGUIState& state) { behaviourID = GetControlID(state, 3, kFocusKeyboard); };
        Send(kEventMouseDown, 150, 50);
        ASSERT_EQ(1, Windows().focusedWindow);
        ASSERT_EQ(2u, windowIDs.size());
        // A copy, because the hook rewrites windowIDs during the Tab events below.
        const std::vector<int32_t> ids = windowIDs;
        GetGUIDispatcher()->focus[0].keyboardControl = ids[0];
        // From the first control Tab goes to the second, and from there back to the first, without
        // stopping at the behaviour's control.
        for (int32_t expected : { ids[1], ids[0] })
        {
            InputEventRecord tab(0);
            tab.type = kEventKeyDown;
            tab.keyCode = 9;
            DoGUIEvent(tab, true);
            EXPECT_EQ(expected, GetGUIDispatcher()->focus[0].keyboardControl);
        }
        // The behaviour did have a keyboard control of its own, so Tab really had something to
        // pass over.
        EXPECT_NE(0, behaviourID);
        EXPECT_EQ(ids, windowIDs);
    }
}
