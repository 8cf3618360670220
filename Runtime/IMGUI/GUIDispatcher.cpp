#include "Runtime/IMGUI/GUIDispatcher.h"

#include <algorithm>
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Rendering/Managers/ScreenManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Memory/MemoryPool.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/IMGUI/GUIControlIDs.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindowList.h"
#include "Runtime/IMGUI/GUIWindows/GUIWindowPass.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptInvocation.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Player/GUIEvents/GUIEventManager.h"
#include "Runtime/Player/Input/InputManager.h"
#include "Runtime/Player/Time/TimeManager.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"

namespace
{
    GUIDispatcher* s_Dispatcher = nullptr;
    MemoryPool* s_DepthPool = nullptr;

    MemoryPool& DepthPool()
    {
        if (s_DepthPool == nullptr)
        {
            s_DepthPool = NewWithLabel<MemoryPool>(kMemPoolAlloc, kMemPoolAlloc, 1, "mempoolalloc", uint32_t(sizeof(GUIDepthEntry)), 32768u, 16u);
            RegisterMemoryPool(s_DepthPool);
        }
        return *s_DepthPool;
    }

    void ClearDepthList(GUIDispatcher& dispatcher)
    {
        for (GUIDepthEntry* entry : dispatcher.depthList)
            DepthPool().Deallocate(entry);
        dispatcher.depthList.clear();
    }

    // A behaviour destroyed since it was listed is skipped: it counts as
    // not having used the event.
    bool IsLive(const MonoBehaviour* behaviour, int32_t instanceID)
    {
        if (instanceID == 0)
            return true;
        const Object* found = FindObjectInMemory(instanceID);
        return found != nullptr && found == behaviour;
    }

    bool CallGUI(MonoBehaviour* behaviour, int32_t instanceID, bool useLayout, int32_t display)
    {
        return IsLive(behaviour, instanceID) && behaviour->DoGUI(useLayout, 0, display);
    }

    void InvokeStatic(const ScriptMethodInfo* method)
    {
        if (method != nullptr)
            ScriptInvocation(method).Invoke();
    }

    void MakeMasterEventCurrent(int32_t display)
    {
        if (const ScriptMethodInfo* method = GetIMGUIScriptClasses().makeMasterEventCurrent)
        {
            ScriptInvocation invocation(method);
            invocation.AddInt(display);
            invocation.Invoke();
        }
    }

    void SetMouseMoved()
    {
        InvokeStatic(GetEngineScriptClasses().Method(kEngineScript_SendMouseEvents_SetMouseMoved));
    }

    bool IsCursorLocked()
    {
        ScreenManager* screen = GetScreenManagerPtr();
        return screen != nullptr && screen->GetCursorLockState() != 0;
    }

    int32_t TabDirection(const InputEventRecord& event)
    {
        if (event.type != kEventKeyDown || (event.keyCode != 9 && event.keyCode != 25))
            return 0;
        return (event.modifiers & kModifierShift) != 0 ? -1 : 1;
    }

    void EnsureBehavioursStarted()
    {
        if (RenderManager* renderManager = GetRenderManagerPtr())
            renderManager->EnsureGUIBehavioursStarted(&MonoBehaviour::StartGUIBehaviour);
    }

    // The layout pass: the windows' marks cleared, every layout behaviour
    // once with a Layout event, each noted with the depth it ended at, then
    // the windows nobody declared removed and the rest laid out; then the
    // depth order, stable.
    void RunLayoutPass(GUIDispatcher& dispatcher, DisplayGUIState& state, const dynamic_array<GUIDepthEntry>& layout, int32_t display, bool hasModal)
    {
        InputEventRecord& event = *state.currentEvent;
        const int64_t incoming = event.type;
        event.type = kEventLayout;
        BeginWindowPass(state, true, hasModal);
        for (const GUIDepthEntry& entry : layout)
        {
            CallGUI(entry.behaviour, entry.instanceID, true, display);
            GUIDepthEntry* node = static_cast<GUIDepthEntry*>(DepthPool().AllocateOne());
            if (node == nullptr)
                continue;
            *node = { state.depth, entry.behaviour, entry.instanceID };
            dispatcher.depthList.push_back(node);
        }
        // The window layout runs inside a clip bracket of its own.
        BeginClips(state.clip, event);
        EndWindowPass(state, hasModal);
        EndClips(state.clip, event);
        std::stable_sort(dispatcher.depthList.begin(), dispatcher.depthList.end(),
            [](const GUIDepthEntry* a, const GUIDepthEntry* b) { return a->depth < b->depth; });
        event.type = incoming;
    }

    // Inside a focused window only among its controls.
    void MoveTabFocus(GUIDispatcher& dispatcher, DisplayGUIState& state)
    {
        dynamic_array<ControlIDList*> lists(kMemTempAlloc);
        if (GUIWindowRecord* focused = FocusedWindow(state))
            lists.push_back(&focused->idList);
        else
            for (GUIDepthEntry* entry : dispatcher.depthList)
                if (IsLive(entry->behaviour, entry->instanceID))
                    lists.push_back(&entry->behaviour->GetControlIDList());
        if (!lists.empty())
            state.keyboardControl = NextKeyboardControl(lists, TabDirection(*state.currentEvent) > 0);
    }

    void RunEvent(GUIDispatcher& dispatcher, DisplayGUIState& state, int32_t display, bool frameEvent)
    {
        InputEventRecord& event = *state.currentEvent;
        if (IsCursorLocked())
            event.mousePosition = Vector2f(-10000.0f, -10000.0f);
        const int64_t incoming = event.type;
        const int32_t tabDirection = TabDirection(event);
        EnsureBehavioursStarted();

        // Behaviours may join or leave while the walk runs.
        const uint32_t bit = 1u << uint32_t(display);
        dynamic_array<GUIDepthEntry> layout(kMemTempAlloc);
        bool used = false;
        for (IntrusiveList<GUIBehaviourNode>::RemovalSafeIterator it(dispatcher.behaviours); it.Next();)
        {
            MonoBehaviour* behaviour = it->GetOwner();
            if ((uint32_t(behaviour->GetGUIDisplayMask()) & bit) == 0)
                continue;
            if (behaviour->GetUseGUILayout())
                layout.push_back({ 0, behaviour, behaviour->GetInstanceID() });
            else if (!used)
                used = behaviour->DoGUI(false, 0, display);
        }

        const bool hasModal = state.windows != nullptr && state.windows->modalWindow != nullptr;
        ClearDepthList(dispatcher);
        if (!layout.empty())
            RunLayoutPass(dispatcher, state, layout, display, hasModal);

        const size_t count = dispatcher.depthList.size();
        if (frameEvent)
        {
            state.mouseUsed = dispatcher.mouseUsed;
            // The windows take the event before the behaviours drawn under
            // them (every depth is 1: before them all).
            bool windowPassBegun = false;
            for (size_t i = 0; i < count && !used; ++i)
            {
                const GUIDepthEntry* entry = dispatcher.depthList[i];
                const bool beginsWindows = !windowPassBegun && (hasModal || i + 1 == count || entry->depth >= 1);
                if (beginsWindows)
                {
                    BeginWindowPass(state, true, hasModal);
                    windowPassBegun = true;
                }
                used = CallGUI(entry->behaviour, entry->instanceID, true, display);
                if (beginsWindows)
                    EndWindowPass(state, hasModal);
            }
            if (incoming == kEventMouseDown && !used)
                state.keyboardControl = 0;
            if ((incoming == kEventMouseDown || incoming == kEventMouseUp) && used)
                state.mouseUsed = 1;
        }
        else
        {
            state.mouseUsed = 0;
            dispatcher.mouseUsed = false;
            BeginWindowPass(state, true, hasModal);
            // Highest depth first, so the lowest paints on top; the windows
            // over the behaviours of depth 1 and more.
            bool windowsPainted = false;
            for (size_t i = count; i > 0; --i)
            {
                const GUIDepthEntry* entry = dispatcher.depthList[i - 1];
                CallGUI(entry->behaviour, entry->instanceID, true, display);
                if (!windowsPainted && (i == 1 || dispatcher.depthList[i - 2]->depth < 1))
                {
                    BeginClips(state.clip, event);
                    EndWindowPass(state, hasModal);
                    EndClips(state.clip, event);
                    windowsPainted = true;
                }
            }
            if (hasModal)
            {
                BeginClips(state.clip, event);
                PaintModalWindow(state);
                EndClips(state.clip, event);
            }
        }
        if (tabDirection != 0 && !used && count != 0)
            MoveTabFocus(dispatcher, state);
    }
}

GUIDispatcher::GUIDispatcher()
{
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        lastEvent[display] = NewWithLabel<InputEventRecord>(kMemEditorGui, display);
}

GUIDispatcher::~GUIDispatcher()
{
    // A behaviour outliving the module leaves the render manager's GUI list
    // with its node, so that no start step reaches it once it is gone.
    RenderManager* renderManager = GetRenderManagerPtr();
    while (GUIBehaviourNode* node = behaviours.back())
    {
        if (renderManager != nullptr)
            renderManager->RemoveGUIBehaviour(node->GetOwner());
        node->RemoveFromList();
    }
    for (InputEventRecord* event : lastEvent)
        DeleteWithLabel(event, kMemEditorGui);
    for (DisplayFocusRecord& record : focus)
        DestroyWindowList(record.windows);
    ClearDepthList(*this);
}

void CreateGUIDispatcher()
{
    if (s_Dispatcher == nullptr)
        s_Dispatcher = NewWithLabel<GUIDispatcher>(kMemEditorGui);
}

void DestroyGUIDispatcher()
{
    DeleteWithLabel(s_Dispatcher, kMemEditorGui);
    s_Dispatcher = nullptr;
}

GUIDispatcher* GetGUIDispatcher()
{
    return s_Dispatcher;
}

void DoGUIEvent(InputEventRecord& event, bool frameEvent)
{
    GUIDispatcher* dispatcher = s_Dispatcher;
    if (dispatcher == nullptr || !GUIStatesExist())
        return;
    const int32_t display = event.displayIndex;
    if (display < 0 || display >= kGUIDisplayCount)
    {
        ErrorString(Format("GUI event skipped: display index %d lies outside 0-7", display).c_str());
        return;
    }
    DisplayGUIState& state = GetGUIState(display);
    MakeMasterEventCurrent(display);
    *state.currentEvent = event;
    if (!PushEventDisplay(display))
        return;

    DisplayFocusRecord& focus = dispatcher->focus[display];
    state.keyboardControl = focus.keyboardControl;
    state.keyboardFocusActive = focus.keyboardFocusActive;
    state.windows = focus.windows;
    focus.windows = nullptr;
    state.pixelsPerPoint = 1.0f;

    if (dispatcher->behaviours.empty())
        dispatcher->mouseUsed = false;
    else
    {
        RunEvent(*dispatcher, state, display, frameEvent);
        dispatcher->mouseUsed = state.mouseUsed != 0;
    }
    focus.keyboardControl = state.keyboardControl;
    focus.keyboardFocusActive = state.keyboardFocusActive;
    focus.windows = state.windows;
    state.windows = nullptr;
    ReleaseWindowHandles(focus.windows);
    if (dispatcher->mouseUsed)
        SetMouseMoved();
    event.type = state.currentEvent->type;
    PopEventDisplay();
}

void ProcessQueuedGUIEvents()
{
    GUIDispatcher* dispatcher = s_Dispatcher;
    GUIEventManager* queue = GetGUIEventManager();
    if (dispatcher == nullptr || queue == nullptr)
        return;
    for (int32_t display = 0; display < kGUIDisplayCount; ++display)
        if (const InputEventRecord* newest = queue->FindLastEventOfDisplay(display))
            *dispatcher->lastEvent[display] = *newest;

    dynamic_array<size_t> usedIndices(kMemTempAlloc);
    // An OnGUI may queue or pop events: the count is read again each time.
    for (size_t index = 0; index < queue->GetEventCount(); ++index)
    {
        InputEventRecord event(*queue->GetEvent(index));
        if (event.type == kEventMouseMove)
            continue;
        if ((event.type == kEventMouseDown || event.type == kEventMouseUp || event.type == kEventKeyDown)
            && event.displayIndex >= 0 && event.displayIndex < kGUIDisplayCount)
        {
            if (TimeManager* time = GetTimeManager())
                dispatcher->lastInputTime[event.displayIndex] = float(time->GetRealtimeSinceStartup());
        }
        DoGUIEvent(event, true);
        if (event.type == kEventUsed)
            usedIndices.push_back(index);
    }
    for (size_t i = usedIndices.size(); i > 0; --i)
        queue->RemoveEvent(usedIndices[i - 1]);
}

void RepaintDisplayGUI(int32_t display)
{
    GUIDispatcher* dispatcher = s_Dispatcher;
    if (dispatcher == nullptr || display < 0 || display >= kGUIDisplayCount)
        return;
    if (InputManager* input = GetInputManager())
        input->SetTextFieldInput(false);
    InputEventRecord event(*dispatcher->lastEvent[display]);
    event.type = kEventRepaint;
    event.displayIndex = display;
    DoGUIEvent(event, false);
}

float GetLastInputTime(int32_t display)
{
    return s_Dispatcher != nullptr && display >= 0 && display < kGUIDisplayCount ? s_Dispatcher->lastInputTime[display] : 0.0f;
}
