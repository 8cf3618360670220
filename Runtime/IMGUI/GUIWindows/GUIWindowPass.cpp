/*
 * Routes the current GUI event to scripted windows in steps placed around the behaviours.
 * BeginWindowPass picks at most one window and calls it, EndWindowPass calls the whole list on a
 * repaint or a layout, and PaintModalWindow finishes a repaint. The steps share the display's
 * state, its window list and its current event. Each window call goes through CallWindow, which
 * loads the window's own GUI values into the state, while a SavedGUIValues object around it brings
 * the outer values back. Script handles are released once no later step of the event needs them.
 */
#include "Runtime/IMGUI/GUIWindows/GUIWindowPass.h"

#include "Runtime/IMGUI/Bindings/GUIStyleRecords.h"
#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindowList.h"
#include "Runtime/Mono/ScriptExceptionLogging.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"

namespace
{
    // The GUI values a window step changes while it calls windows.
    class SavedGUIValues
    {
    public:
        // The values are copied at construction, so the object has to exist before the first
        // CallWindow overwrites them.
        explicit SavedGUIValues(DisplayGUIState& state)
            : m_State(state), m_Matrix(GetGUIMatrix(state.clip)), m_Color(state.color), m_Background(state.backgroundColor),
              m_Content(state.contentColor), m_Enabled(state.enabled)
        {
        }
        ~SavedGUIValues()
        {
            // The matrix goes back through SetGUIMatrix together with the current event, so
            // state.currentEvent must still be set when the scope ends.
            SetGUIMatrix(m_State.clip, *m_State.currentEvent, m_Matrix);
            m_State.color = m_Color;
            m_State.backgroundColor = m_Background;
            m_State.contentColor = m_Content;
            m_State.enabled = m_Enabled;
        }
        // A copy would write the saved values back a second time, at the end of its own scope.
        SavedGUIValues(const SavedGUIValues&) = delete;
        SavedGUIValues& operator=(const SavedGUIValues&) = delete;

    private:
        DisplayGUIState& m_State;
        Matrix4x4f m_Matrix;
        ColorRGBAf m_Color;
        ColorRGBAf m_Background;
        ColorRGBAf m_Content;
        int32_t m_Enabled;
    };

    bool IsFocused(const GUIWindowList& list, const GUIWindowRecord& window) { return list.focusedWindow == window.id; }

    // Draws the window's background in its style, when the style lives.
    void DrawWindowBackground(DisplayGUIState& state, const GUIWindowList& list, const GUIWindowRecord& window, bool mouseInside)
    {
        // A null target leaves record null as well: the window then gets no background, but its
        // function still runs.
        ScriptingObjectPtr style = window.style.GetTarget();
        const GUIStyle* record = style != nullptr ? GUIRecordField<GUIStyle>(ToScriptObject(style)) : nullptr;
        if (record != nullptr)
            DrawStyle(*record, state, window.rect, window.title, mouseInside, false, IsFocused(list, window), false);
    }

    // The window's function through the script's CallWindowDelegate; an
    // exception goes to GUIUtility.EndGUIFromException and is logged when
    // that does not handle it.
    void InvokeWindowFunction(const GUIWindowRecord& window)
    {
        const IMGUIScriptClasses& classes = GetIMGUIScriptClasses();
        if (classes.callWindowDelegate == nullptr)
            return;
        ScriptInvocation call(classes.callWindowDelegate);
        // The arguments follow the parameter order of the script method: function, id, instance
        // id, skin, force flag, width, height, style. Changing one side alone breaks the call.
        call.AddObject(window.function.GetTarget());
        call.AddInt(window.id);
        call.AddInt(window.instanceId);
        call.AddObject(window.skin.GetTarget());
        call.AddInt(window.forceRect ? 1 : 0);
        call.AddFloat(window.rect.width);
        call.AddFloat(window.rect.height);
        call.AddObject(window.style.GetTarget());
        // Invoke hands the exception back through its argument; its own logging is off so that an
        // exception EndGUIFromException handles leaves no log entry.
        call.logException = false;
        ScriptingObjectPtr exception = nullptr;
        call.Invoke(&exception);
        if (exception == nullptr)
            return;
        // Stays false when the script side has no EndGUIFromException, which sends the exception
        // to the log.
        bool handled = false;
        if (classes.endGUIFromException != nullptr)
        {
            ScriptInvocation recover(classes.endGUIFromException);
            recover.AddObject(exception);
            handled = recover.InvokeBool();
        }
        if (!handled)
            Scripting::LogException(exception, 0);
    }

    // Needs a SavedGUIValues in the caller: colours, enabled flag and matrix are overwritten here
    // and not put back. The keyboard focus flag, the ID list and the clips are restored before
    // returning.
    void CallWindow(DisplayGUIState& state, GUIWindowList& list, GUIWindowRecord& window)
    {
        InputEventRecord& event = *state.currentEvent;
        state.color = window.color;
        state.backgroundColor = window.backgroundColor;
        state.contentColor = window.contentColor;
        state.enabled = window.enabled;
        SetGUIMatrix(state.clip, event, window.matrix);
        list.currentWindow = &window;
        const bool repaint = event.type == kEventRepaint;
        // Has to follow SetGUIMatrix, because window.rect is compared in the space of the window's
        // own matrix, as in WindowUnderMouse.
        const bool mouseInside = GUIRectContains(window.rect, event.mousePosition);
        if (repaint && mouseInside)
            state.mouseUsed = 1;
        const int32_t focusActive = state.keyboardFocusActive;
        const bool focused = IsFocused(list, window);
        // The background counts as having the keyboard only when the display has it and this
        // window is focused; for the window function further down, being the focused window is
        // enough.
        state.keyboardFocusActive = focusActive != 0 && focused ? 1 : 0;
        if (repaint)
            DrawWindowBackground(state, list, window, mouseInside);

        // Depth before the window's own clip. With 2 entries here the push makes 3; if the
        // function leaves two groups open there are 5, the loop pops down to 3 and the last
        // PopClip returns to 2.
        const size_t clipDepth = state.clip.entries.size();
        PushClip(state.clip, event, window.rect, Vector2f(0.0f, 0.0f), Vector2f(0.0f, 0.0f), false);
        // BeginPassIDs works on the window's own ID list, so the outer list is kept and goes back
        // in once EndPass has run.
        ControlIDList* outerIDs = state.idList;
        BeginPassIDs(state, window.idList);
        state.keyboardFocusActive = focused ? 1 : 0;
        InvokeWindowFunction(window);
        EndPass(state);
        state.idList = outerIDs;
        // A function that threw may have left groups open.
        while (state.clip.entries.size() > clipDepth + 1)
            PopClip(state.clip, event);
        PopClip(state.clip, event);
        list.currentWindow = nullptr;
        state.keyboardFocusActive = focusActive;
    }

    // A release counts as a move here because it follows the same hotControl rule in
    // BeginWindowPass.
    bool IsPointerMove(int64_t type) { return type == kEventMouseUp || type == kEventMouseMove || type == kEventMouseDrag; }

    // After any event but a layout, and while no window is modal, the
    // windows hold no script object.
    void ReleaseAfterEvent(GUIWindowList& list, const InputEventRecord& event)
    {
        // After a layout the handles are still needed for the event that follows it. With a modal
        // window they are needed by PaintModalWindow, which then does the releasing itself.
        if (event.type != kEventLayout && list.modalWindow == nullptr)
            ReleaseWindowHandles(&list);
    }
}

GUIWindowRecord* WindowUnderMouse(const GUIWindowList& list, const InputEventRecord& event)
{
    if (list.modalWindow != nullptr && GUIRectContains(list.modalWindow->rect, event.mousePosition))
        return list.modalWindow;
    for (GUIWindowRecord* window : list.windows)
    {
        Matrix4x4f inverse;
        // The mouse is taken into the window's space instead of transforming the rect. With a
        // matrix that scales by 2, a mouse at (100, 60) becomes (50, 30), which a rect at (40, 20)
        // of size 20 by 20 holds.
        InvertMatrix4x4(window->matrix, inverse);
        const Vector3f mouse = inverse.MultiplyPoint3(Vector3f(event.mousePosition.x, event.mousePosition.y, 0.0f));
        if (GUIRectContains(window->rect, Vector2f(mouse.x, mouse.y)))
            return window;
    }
    return nullptr;
}

GUIWindowRecord* FindWindowForEvent(DisplayGUIState& state, bool hasModal)
{
    GUIWindowList& list = *state.windows;
    const InputEventRecord& event = *state.currentEvent;
    GUIWindowRecord* modal = hasModal ? list.modalWindow : nullptr;
    switch (event.type)
    {
        case kEventMouseDown:
        {
            // Cleared before the search, so a press that hits no window leaves none focused.
            list.focusedWindow = -1;
            GUIWindowRecord* window = modal != nullptr ? modal : WindowUnderMouse(list, event);
            if (window != nullptr)
            {
                // The order of -1 takes effect through the sort right after it; without that the
                // window would be focused but stay where it was in the list.
                window->order = -1;
                list.focusedWindow = window->id;
                SortWindowsIfNeeded(list);
            }
            return window;
        }
        case kEventMouseUp:
        case kEventMouseMove:
        case kEventMouseDrag:
            if (modal != nullptr)
                return modal;
            // While a control is hot, moves, drags and the release go to the focused window even
            // if the mouse has left it, so a drag that began in a window also ends there.
            return state.shared->hotControl == 0 ? WindowUnderMouse(list, event) : FocusedWindow(state);
        case kEventScrollWheel:
        case kEventDragUpdate:
        case kEventDragPerform:
        case kEventDragExit:
            return modal != nullptr ? modal : WindowUnderMouse(list, event);
        case kEventRepaint:
            // Behaviours below may show hover only where no window covers the mouse. No window is
            // returned because painting is left to EndWindowPass.
            state.shared->hoverAllowed = modal == nullptr && WindowUnderMouse(list, event) == nullptr;
            return nullptr;
        case kEventLayout:
            // Windows declared again during the layout are the ones that survive
            // DestroyUnusedWindows in EndWindowPass.
            for (GUIWindowRecord* window : list.windows)
                window->used = false;
            if (list.modalWindow != nullptr)
                list.modalWindow->used = false;
            return nullptr;
        default:
            // Events without a position of their own, such as keys, follow the focus.
            return modal != nullptr ? modal : FocusedWindow(state);
    }
}

void BeginWindowPass(DisplayGUIState& state, bool withClip, bool hasModal)
{
    if (state.windows == nullptr)
        return;
    GUIWindowList& list = *state.windows;
    InputEventRecord& event = *state.currentEvent;
    {
        // The inner block ends before EndClips, so the saved matrix goes back while the clips of
        // BeginClips are still open.
        SavedGUIValues saved(state);
        if (withClip)
            BeginClips(state.clip, event);
        SortWindowsIfNeeded(list);
        if (GUIWindowRecord* window = FindWindowForEvent(state, hasModal); window != nullptr && window->function.GetTarget() != nullptr)
            CallWindow(state, list, *window);
        // Runs after the window's function, which therefore still sees the real type. A move, drag
        // or release keeps its type while a control is hot: with hotControl 5 a mouse-up still
        // reaches the behaviour that owns the control.
        if (hasModal && (event.type == kEventMouseDown || event.type == kEventScrollWheel || (IsPointerMove(event.type) && state.shared->hotControl == 0)))
            event.type = kEventIgnore;
    }
    if (withClip)
        EndClips(state.clip, event);
}

void EndWindowPass(DisplayGUIState& state, bool hasModal)
{
    if (state.windows == nullptr)
        return;
    GUIWindowList& list = *state.windows;
    InputEventRecord& event = *state.currentEvent;
    {
        SavedGUIValues saved(state);
        if (event.type == kEventRepaint)
        {
            GUIWindowRecord* hovered = hasModal ? list.modalWindow : WindowUnderMouse(list, event);
            // Counts down with i - 1 as the index, so the unsigned counter never wraps: three
            // windows are painted as 2, 1, 0 and an empty list skips the loop.
            for (size_t i = list.windows.size(); i > 0; --i)
            {
                GUIWindowRecord& window = *list.windows[i - 1];
                // Lets one window at most show hover, the one under the mouse; with a modal window
                // none of these does.
                state.shared->hoverAllowed = &window == hovered && !hasModal;
                CallWindow(state, list, window);
            }
            state.shared->hoverAllowed = !hasModal;
        }
        else if (event.type == kEventLayout)
        {
            // Has to come before the calls, or the functions of windows that are no longer
            // declared would run once more.
            DestroyUnusedWindows(list);
            SortWindowsIfNeeded(list);
            if (list.modalWindow != nullptr)
                CallWindow(state, list, *list.modalWindow);
            // A window function may not declare windows, so the list holds.
            for (GUIWindowRecord* window : list.windows)
                CallWindow(state, list, *window);
        }
    }
    ReleaseAfterEvent(list, event);
}

void PaintModalWindow(DisplayGUIState& state)
{
    if (state.windows == nullptr)
        return;
    GUIWindowList& list = *state.windows;
    InputEventRecord& event = *state.currentEvent;
    if (event.type == kEventRepaint && list.modalWindow != nullptr)
    {
        SavedGUIValues saved(state);
        // Undoes the ban EndWindowPass leaves behind when there is a modal window, so this window
        // can show hover.
        state.shared->hoverAllowed = true;
        CallWindow(state, list, *list.modalWindow);
    }
    // Stands outside the repaint test, so handles that ReleaseAfterEvent kept for a modal window
    // are let go after other events too.
    if (event.type != kEventLayout)
        ReleaseWindowHandles(&list);
}
