/*
 * Keeps the window records of a display and updates them from what scripts declare, drag and move.
 * DoWindow finds or makes the record for an id and stores the declaration; DragWindow and
 * MoveWindow change the rect and set moved, which tells the next declaration to leave the rect
 * alone. The modal window is held outside the list, so lookup and clean-up look in both places.
 * DestroyUnusedWindows goes by the used flag, so the flags must be cleared before the pass that
 * declares the windows.
 */
#include "Runtime/IMGUI/GUIWindows/GUIWindowList.h"

#include <algorithm>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/IMGUI/Bindings/GUIContentConversion.h"
#include "Runtime/IMGUI/Drawing/GUIStyleDrawing.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/GUIEvents/InputEventRecord.h"

namespace
{
    constexpr const char kWindowSourcePath[] = "Runtime/IMGUI/GUIWindows";

    // The drag in progress: one for the process, as only one control is hot.
    Vector2f s_DragStart;
    // Taken at the press, so a client rect of another size declared during the drag does not
    // resize the window.
    Vector2f s_DraggedSize;

    void WindowError(const char* message)
    {
        LogMessage(message, 0, kWindowSourcePath, 0, kLogModeError, 0, 0, nullptr);
    }

    // The record itself stays. Null is accepted because ReleaseWindowHandles passes the modal
    // window without checking it.
    void ReleaseHandles(GUIWindowRecord* window)
    {
        if (window == nullptr)
            return;
        window->function.Release();
        window->skin.Release();
        window->style.Release();
    }

    // Does not touch the list: the caller has to drop its own pointer to the record.
    void DestroyWindow(GUIWindowRecord* window)
    {
        ReleaseHandles(window);
        DeleteWithLabel(window, kMemEditorGui);
    }

    // Returns null when neither the list nor the modal slot has the id. DoWindow relies on this to
    // keep ids unique across both.
    GUIWindowRecord* FindWindow(const GUIWindowList& list, int32_t id)
    {
        for (GUIWindowRecord* window : list.windows)
            if (window->id == id)
                return window;
        return list.modalWindow != nullptr && list.modalWindow->id == id ? list.modalWindow : nullptr;
    }

    // Keeps the order of the others.
    void EraseWindowAt(GUIWindowList& list, GUIWindowRecord** at)
    {
        // Shifts the later pointers down by one and drops the doubled last one: erasing B from A,
        // B, C gives A, C, C and then A, C. The record is not freed here.
        std::copy(at + 1, list.windows.end(), at);
        list.windows.pop_back();
        list.needsSort = true;
    }

    void RemoveFromList(GUIWindowList& list, GUIWindowRecord* window)
    {
        GUIWindowRecord** found = std::find(list.windows.begin(), list.windows.end(), window);
        if (found != list.windows.end())
            EraseWindowAt(list, found);
    }

    // For a modal declaration the modal slot must be empty, because the pointer in it is
    // overwritten; DoWindow checks this first.
    GUIWindowRecord* NewWindow(GUIWindowList& list, const GUIWindowDeclaration& declaration)
    {
        GUIWindowRecord* window = NewWithLabel<GUIWindowRecord>(kMemEditorGui);
        window->id = declaration.id;
        window->instanceId = declaration.instanceId;
        // Sorted windows are numbered from 0, so -1 puts a new one ahead of them at the next sort.
        window->order = -1;
        if (declaration.modal)
            list.modalWindow = window;
        else
        {
            list.windows.push_back(window);
            list.needsSort = true;
        }
        return window;
    }

    void StoreDeclaration(DisplayGUIState& state, GUIWindowRecord& window, const GUIWindowDeclaration& declaration)
    {
        // The flag holds for one declaration. After a drag to (150, 80) a script still passing
        // (100, 50) gets (150, 80) back once; if it passes (100, 50) again, the window returns
        // there.
        if (window.moved)
            window.moved = false;
        else
            window.rect = declaration.clientRect;
        ConvertGUIContent(declaration.title, window.title);
        // A window can be declared again while the handles of its last declaration are held, so
        // each is released before it takes the new object.
        window.function.Release();
        window.function.AcquireStrong(declaration.function);
        window.skin.Release();
        window.skin.AcquireStrong(declaration.skin);
        window.style.Release();
        window.style.AcquireStrong(declaration.style);
        window.used = true;
        window.enabled = state.enabled;
        window.color = state.color;
        window.backgroundColor = state.backgroundColor;
        window.contentColor = state.contentColor;
        // Kept so that DragWindow can convert between the rect's coordinates and the absolute
        // mouse position.
        window.matrix = GetGUIMatrix(state.clip);
        window.forceRect = declaration.forceRect;
    }

    Vector2f Transform(const Matrix4x4f& matrix, Vector2f point)
    {
        const Vector3f p = matrix.MultiplyPoint3(Vector3f(point.x, point.y, 0.0f));
        return Vector2f(p.x, p.y);
    }
}

GUIWindowList::~GUIWindowList()
{
    for (GUIWindowRecord* window : windows)
        DestroyWindow(window);
    if (modalWindow != nullptr)
        DestroyWindow(modalWindow);
}

Rectf DoWindow(DisplayGUIState& state, const GUIWindowDeclaration& declaration)
{
    if (state.windows == nullptr)
        state.windows = NewWithLabel<GUIWindowList>(kMemEditorGui);
    GUIWindowList& list = *state.windows;
    // Checked before any lookup, so a nested call changes no record, not even that of the running
    // window.
    if (list.currentWindow != nullptr)
    {
        ErrorString("GUI Error: You called GUI.Window inside a another window's function. Ensure to call it in a OnGUI code path.");
        return Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    }
    GUIWindowRecord* window = FindWindow(list, declaration.id);
    if (window == nullptr)
    {
        if (declaration.modal && list.modalWindow != nullptr)
        {
            WindowError("You cannot show two modal windows at once");
            // No record is made, so the caller just gets its own rect back.
            return declaration.clientRect;
        }
        window = NewWindow(list, declaration);
    }
    else if (declaration.modal && list.modalWindow != window)
    {
        if (list.modalWindow != nullptr)
            WindowError("Attempting to show modal windows at once; the newer windows will not be modal");
        else
        {
            // Taken out of the list before it fills the modal slot. In both places it would be
            // found twice and deleted twice by the destructor.
            RemoveFromList(list, window);
            list.modalWindow = window;
        }
    }
    // Also reached by a listed window that was refused as modal: it stays an ordinary window and
    // its declaration still counts.
    StoreDeclaration(state, *window, declaration);
    return window->rect;
}

void DragWindow(DisplayGUIState& state, const Rectf& dragRect)
{
    GUIWindowRecord* window = state.windows != nullptr ? state.windows->currentWindow : nullptr;
    if (window == nullptr)
    {
        ErrorString("Dragwindow can only be called within a window callback");
        return;
    }
    // Requested before looking at the event type, so that every event asks for the id and the
    // press, drag and release can be matched by it.
    const int32_t id = GetControlID(state, 0, kFocusPassive);
    InputEventRecord& event = *state.currentEvent;
    SharedGUIState& shared = *state.shared;
    // The window moves during the drag, and window-local positions move with it; the absolute
    // position gives a fixed reference.
    const Vector2f absolute = state.clip.absoluteMouse;
    switch (EventTypeForControl(state, event, id))
    {
        case kEventMouseDown:
            if (GUIRectContains(dragRect, event.mousePosition))
            {
                shared.hotControl = uint32_t(id);
                event.type = kEventUsed;
                // The distance from the window's transformed origin to the mouse. With an identity
                // matrix, a press at (150, 60) on a window at (100, 50) gives (50, 10).
                s_DragStart = absolute - Transform(window->matrix, Vector2f(window->rect.x, window->rect.y));
                s_DraggedSize = Vector2f(window->rect.width, window->rect.height);
            }
            break;
        case kEventMouseDrag:
            if (shared.hotControl == uint32_t(id))
            {
                Matrix4x4f inverse;
                InvertMatrix4x4(window->matrix, inverse);
                // Subtracting the stored distance gives the new origin in absolute space, and the
                // inverse matrix brings it back to the rect's coordinates. With the mouse at (200,
                // 90) and a distance of (50, 10) the origin becomes (150, 80).
                const Vector2f origin = Transform(inverse, absolute - s_DragStart);
                window->rect = Rectf(origin.x, origin.y, s_DraggedSize.x, s_DraggedSize.y);
                // Without this the next declaration would put the script's old rect back.
                window->moved = true;
                event.type = kEventUsed;
            }
            break;
        case kEventMouseUp:
            // A release that belongs to another control is left alone, so that control can still
            // handle it.
            if (shared.hotControl == uint32_t(id))
            {
                shared.hotControl = 0;
                event.type = kEventUsed;
            }
            break;
        default:
            break;
    }
}

Rectf GetWindowRect(const DisplayGUIState& state, int32_t id)
{
    const GUIWindowRecord* window = state.windows != nullptr ? FindWindow(*state.windows, id) : nullptr;
    return window != nullptr ? window->rect : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
}

void MoveWindow(DisplayGUIState& state, int32_t id, const Rectf& rect)
{
    GUIWindowRecord* window = state.windows != nullptr ? FindWindow(*state.windows, id) : nullptr;
    // An equal rect returns early and leaves moved clear, so the script's next declared rect is
    // still followed.
    if (window == nullptr || window->rect == rect)
        return;
    window->rect = rect;
    window->moved = true;
}

GUIWindowRecord* FocusedWindow(const DisplayGUIState& state)
{
    if (state.windows == nullptr)
        return nullptr;
    const GUIWindowList& list = *state.windows;
    for (GUIWindowRecord* window : list.windows)
        if (window->id == list.focusedWindow)
            return window;
    return list.modalWindow != nullptr && list.modalWindow->id == list.focusedWindow ? list.modalWindow : nullptr;
}

void SortWindowsIfNeeded(GUIWindowList& list)
{
    if (!list.needsSort)
        return;
    // The stable sort keeps windows of equal order as they were. Two new windows, both at -1, stay
    // in declaration order ahead of the rest: orders 0, 1, -1, -1 put the last two first, and the
    // loop then numbers all four from 0 to 3.
    std::stable_sort(list.windows.begin(), list.windows.end(), [](const GUIWindowRecord* a, const GUIWindowRecord* b) { return a->order < b->order; });
    for (size_t i = 0; i < list.windows.size(); ++i)
        list.windows[i]->order = int32_t(i);
}

void DestroyUnusedWindows(GUIWindowList& list)
{
    // Goes from the back, so an erase shifts only entries already visited.
    for (size_t i = list.windows.size(); i > 0; --i)
    {
        GUIWindowRecord* window = list.windows[i - 1];
        if (window->used)
            continue;
        // The pointer leaves the list before its record is freed, so the list does not hold a
        // dangling entry.
        EraseWindowAt(list, list.windows.begin() + (i - 1));
        DestroyWindow(window);
    }
    if (list.modalWindow != nullptr && !list.modalWindow->used)
    {
        DestroyWindow(list.modalWindow);
        list.modalWindow = nullptr;
    }
    const bool focusRemains =
        std::any_of(list.windows.begin(), list.windows.end(), [&list](const GUIWindowRecord* window) { return window->id == list.focusedWindow; });
    if (!focusRemains)
        list.focusedWindow = -1;
}

// Records, rects and order survive; only the script objects are let go until the next declaration
// acquires them again.
void ReleaseWindowHandles(GUIWindowList* list)
{
    if (list == nullptr)
        return;
    for (GUIWindowRecord* window : list->windows)
        ReleaseHandles(window);
    ReleaseHandles(list->modalWindow);
}

void DestroyWindowList(GUIWindowList* list)
{
    // The list's destructor destroys the records, including the modal one.
    if (list != nullptr)
        DeleteWithLabel(list, kMemEditorGui);
}
