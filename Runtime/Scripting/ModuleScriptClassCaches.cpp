/*
 * Looks up the engine's script classes and methods that native modules need and keeps them in one
 * heap table per module. Each public getter names a table type and a fill function, and that pair
 * selects a ModuleScriptClassCache with its own static pointer. The first call makes and fills the
 * table and registers the callbacks that rebuild or free it; later calls return the stored table
 * until it is released. The fill functions only assign the results of lookups by name, so a new
 * entry needs a struct member and one line there.
 */
#include "Runtime/Scripting/ModuleScriptClassCaches.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Mono/ScriptClassCaches.h"
#include "Runtime/Mono/ScriptClassLookup.h"

namespace
{
    constexpr const char* kCacheAssembly = "TarvoEngine.dll";
    constexpr const char* kCacheNamespace = "TarvoEngine";

    // Required changes only the logging: a class that isn't found still leaves a null entry, so
    // code using a table has to check required and optional entries alike.
    const ScriptClass* RequiredCacheClass(const char* name) { return Scripting::FindRequiredClass(kCacheAssembly, kCacheNamespace, name); }
    const ScriptClass* OptionalCacheClass(const char* name) { return Scripting::FindClass(kCacheAssembly, kCacheNamespace, name); }
    const ScriptMethodInfo* CacheMethod(const char* className, const char* method)
    {
        return Scripting::FindRequiredMethod(kCacheAssembly, kCacheNamespace, className, method);
    }

    void FillPhysicsScriptClasses(PhysicsScriptClasses& table)
    {
        table.collision = RequiredCacheClass("Collision");
        table.contactPoint = OptionalCacheClass("ContactPoint");
        table.controllerColliderHit = RequiredCacheClass("ControllerColliderHit");
        table.raycast = CacheMethod("Physics", "Raycast");
        table.raycastAll = CacheMethod("Physics", "RaycastAll");
        table.raycastHit = OptionalCacheClass("RaycastHit");
    }

    void FillPhysics2DScriptClasses(Physics2DScriptClasses& table)
    {
        table.collision2D = RequiredCacheClass("Collision2D");
        table.contactPoint2D = OptionalCacheClass("ContactPoint2D");
        table.raycast = CacheMethod("Physics2D", "Raycast");
        table.getRayIntersectionAll = CacheMethod("Physics2D", "GetRayIntersectionAll");
        table.raycastHit2D = OptionalCacheClass("RaycastHit2D");
    }

    void FillAudioScriptClasses(AudioScriptClasses& table)
    {
        table.invokePCMReaderCallback = CacheMethod("AudioClip", "InvokePCMReaderCallback_Internal");
        table.invokePCMSetPositionCallback = CacheMethod("AudioClip", "InvokePCMSetPositionCallback_Internal");
        table.invokeOnAudioConfigurationChanged = CacheMethod("AudioSettings", "InvokeOnAudioConfigurationChanged");
        table.webCamDevice = OptionalCacheClass("WebCamDevice");
    }

    void FillUIScriptClasses(UIScriptClasses& table) { table.sendWillRenderCanvases = CacheMethod("Canvas", "SendWillRenderCanvases"); }
    void FillTextRenderingScriptClasses(TextRenderingScriptClasses& table)
    {
        table.invokeTextureRebuilt = CacheMethod("Font", "InvokeTextureRebuilt_Internal");
        table.uiCharInfo = OptionalCacheClass("UICharInfo");
        table.uiLineInfo = OptionalCacheClass("UILineInfo");
        table.uiVertex = OptionalCacheClass("UIVertex");
    }

    // Silent counterpart of CacheMethod, for the GUI table, where a missing method is a normal
    // case.
    const ScriptMethodInfo* OptionalCacheMethod(const char* className, const char* method)
    {
        return Scripting::FindMethod(kCacheAssembly, kCacheNamespace, className, method);
    }

    void FillIMGUIScriptClasses(IMGUIScriptClasses& table)
    {
        table.makeMasterEventCurrent = OptionalCacheMethod("Event", "Internal_MakeMasterEventCurrent");
        table.callWindowDelegate = OptionalCacheMethod("GUI", "CallWindowDelegate");
        table.guiSkin = OptionalCacheClass("GUISkin");
        table.guiStyle = OptionalCacheClass("GUIStyle");
        table.getGUITargetAttrValue = OptionalCacheMethod("GUITargetAttribute", "GetGUITargetAttrValue");
        table.endContainerGUIFromException = OptionalCacheMethod("GUIUtility", "EndContainerGUIFromException");
        table.endGUIFromException = OptionalCacheMethod("GUIUtility", "EndGUIFromException");
        table.processEvent = OptionalCacheMethod("GUIUtility", "ProcessEvent");
        table.beginGUI = OptionalCacheMethod("GUIUtility", "BeginGUI");
        table.endGUI = OptionalCacheMethod("GUIUtility", "EndGUI");
        table.sliderState = OptionalCacheClass("SliderState");
    }

    // One table: made zero-filled and filled on first use, its rebuild and
    // release handed to the scripting manager's cache callbacks.
    template<class Table, void (*Fill)(Table&)>
    struct ModuleScriptClassCache
    {
        // Each instantiation has its own pointer, so the tables share no state. Null means not
        // made yet or already released.
        static inline Table* s_Table = nullptr;

        static void Rebuild()
        {
            // An existing allocation is reused, so a reference returned earlier by Get stays valid
            // across a rebuild and shows the new entries. A class or method pointer copied out of
            // the table is not updated.
            if (s_Table == nullptr)
                s_Table = NewWithLabel<Table>(kMemScriptManager);
            *s_Table = Table();
            // The assignment above has set every entry to null, so nothing from the previous load
            // remains if a fill function leaves a member out.
            Fill(*s_Table);
        }

        static void Release()
        {
            // References handed out by Get dangle from here on. Clearing the pointer makes the
            // next Get build a new table instead of returning freed memory.
            DeleteWithLabel(s_Table, kMemScriptManager);
            s_Table = nullptr;
        }

        static const Table& Get()
        {
            // The callbacks are registered only on the call that makes the table, after it has
            // been filled; while the table exists, a call costs one null test.
            if (s_Table == nullptr)
            {
                Rebuild();
                RegisterScriptClassCacheCallbacks(&Rebuild, &Release);
            }
            return *s_Table;
        }
    };
}

const PhysicsScriptClasses& GetPhysicsScriptClasses()
{
    return ModuleScriptClassCache<PhysicsScriptClasses, &FillPhysicsScriptClasses>::Get();
}

const Physics2DScriptClasses& GetPhysics2DScriptClasses()
{
    return ModuleScriptClassCache<Physics2DScriptClasses, &FillPhysics2DScriptClasses>::Get();
}

const AudioScriptClasses& GetAudioScriptClasses()
{
    return ModuleScriptClassCache<AudioScriptClasses, &FillAudioScriptClasses>::Get();
}

const UIScriptClasses& GetUIScriptClasses()
{
    return ModuleScriptClassCache<UIScriptClasses, &FillUIScriptClasses>::Get();
}

const TextRenderingScriptClasses& GetTextRenderingScriptClasses()
{
    return ModuleScriptClassCache<TextRenderingScriptClasses, &FillTextRenderingScriptClasses>::Get();
}

const IMGUIScriptClasses& GetIMGUIScriptClasses()
{
    // If the scripts leave the GUI out, this still returns a table, with null entries, so callers
    // test the entries and not the table.
    return ModuleScriptClassCache<IMGUIScriptClasses, &FillIMGUIScriptClasses>::Get();
}
