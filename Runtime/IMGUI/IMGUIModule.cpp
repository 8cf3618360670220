/*
 * Connects the immediate-mode GUI to the engine. RegisterIMGUIModule creates nothing itself: the
 * module object, the dispatcher and the GUI states come into being when the registry runs
 * IMGUIModuleInitialize and go when it runs IMGUIModuleCleanup. Between the two, s_Module marks
 * the module as live, and callers reach it through the IIMGUI interface, which passes GUI calls on
 * to free functions and adds behaviours to the dispatcher's list.
 */
#include "Runtime/IMGUI/IMGUIModule.h"

#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Callbacks/PlayerLoopCallbacks.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/IMGUI/GUIDispatcher.h"
#include "Runtime/IMGUI/GUIPass.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Player/Registration/ModuleCallbackRegistry.h"
#include "Runtime/Scripting/ModuleScriptClassCaches.h"

namespace
{
    class IMGUIModule final : public IIMGUI
    {
    public:
        bool DoGUI(int32_t displayIndex, ControlIDList& ids, bool useLayout, int32_t skinMode,
            const ScriptMethodInfo* method, void*, int32_t instanceID) override
        {
            return DoGUIForBehaviour(displayIndex, ids, useLayout, skinMode, method, instanceID);
        }

        void AddGUIBehaviour(GUIBehaviourNode& node) override
        {
            GUIDispatcher* dispatcher = GetGUIDispatcher();
            if (dispatcher == nullptr)
                return;
            // Unlinked before it is linked, so adding a behaviour that is already listed moves it
            // to the front instead of listing it twice.
            node.RemoveFromList();
            dispatcher->behaviours.push_front(node);
        }

        const ScriptClass* GetGUIStyleClass() override { return GetIMGUIScriptClasses().guiStyle; }
        void Slot3() override {}
        void Slot4() override {}
        bool Slot5() override { return false; }
        int32_t GetGUITargetDisplays(const ScriptClass* klass) override { return ::GetGUITargetDisplays(klass); }
    };

    IMGUIModule* s_Module = nullptr;

    void SuspendGUI() { GetSharedGUIState().suspended = true; }
    void ResumeGUI() { GetSharedGUIState().suspended = false; }
    void IMGUIModuleNoStep() {}
}

void IMGUIModuleInitialize()
{
    // A second call without a cleanup between would replace the live module and register the
    // callbacks again.
    if (s_Module != nullptr)
        return;
    s_Module = NewWithLabel<IMGUIModule>(kMemEditorGui);
    SetIIMGUI(s_Module);
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    callbacks.steps[kPlayerLoopIMGUIUpdateSlot] = &ProcessQueuedGUIEvents;
    callbacks.renderDisplayIMGUI = &RepaintDisplayGUI;
    CreateGUIDispatcher();
    CreateGUIStates();
    // The shared suspended flag is set before the script domain unloads and cleared once script
    // images have loaded.
    GetGlobalCallbacks().beforeScriptDomainUnload.Register(&SuspendGUI);
    GetGlobalCallbacks().didLoadScriptImages.Register(&ResumeGUI);
}

void IMGUIModuleCleanup()
{
    if (s_Module == nullptr)
        return;
    PlayerLoopCallbacks& callbacks = GetPlayerLoopCallbacks();
    // The loop's hooks go first, so that no step can reach the states and the dispatcher destroyed
    // below.
    callbacks.steps[kPlayerLoopIMGUIUpdateSlot] = nullptr;
    callbacks.renderDisplayIMGUI = nullptr;
    DestroyGUIStates();
    DestroyGUIDispatcher();
    GetGlobalCallbacks().beforeScriptDomainUnload.Unregister(&SuspendGUI);
    GetGlobalCallbacks().didLoadScriptImages.Unregister(&ResumeGUI);
    // The interface is withdrawn before the object behind it is deleted.
    SetIIMGUI(nullptr);
    DeleteWithLabel(s_Module, kMemEditorGui);
    // Null again, so a later IMGUIModuleInitialize builds the module anew.
    s_Module = nullptr;
}

void RegisterIMGUIModule()
{
    ModuleCallbackRegistry& registry = GetModuleCallbackRegistry();
    registry.initialize.Register(&IMGUIModuleInitialize);
    registry.perModule.Register(&IMGUIModuleNoStep);
    registry.cleanup.Register(&IMGUIModuleCleanup);
}
