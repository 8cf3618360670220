#pragma once
// "TarvoEngine.Display": the displays the engine renders to. There is always
// at least the main display; native code replaces the list when displays
// come and go and then fires the displays-updated event. The sizes come
// from internal calls of the platform's display surfaces.
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"

namespace TarvoEngine
{
    class Display : public ScriptObject
    {
        TARVO_CLASS_NAMED(Display, ScriptObject, "Display", "TarvoEngine", kEngineImage)
    public:
        // "Display+DisplaysUpdatedDelegate": no parameters, no result.
        class DisplaysUpdatedDelegate : public DelegateOf<DisplaysUpdatedDelegate, void()>
        {
            TARVO_CLASS_NAMED(DisplaysUpdatedDelegate, MulticastDelegate, "DisplaysUpdatedDelegate", "", kEngineImage)
        };

        static void StaticCtor();
        void Ctor() { nativeDisplay = 0; }
        void Ctor(intptr_t display) { nativeDisplay = display; }

        static Ref<Array<Ref<Display>>> get_displays();
        static Ref<Display> get_main();
        static void add_onDisplaysUpdated(const Ref<DisplaysUpdatedDelegate>& handler);
        static void remove_onDisplaysUpdated(const Ref<DisplaysUpdatedDelegate>& handler);

        int32_t get_renderingWidth() const;
        int32_t get_renderingHeight() const;
        int32_t get_systemWidth() const;
        int32_t get_systemHeight() const;
        // (x, y) relative to the display under the position, and that
        // display's index.
        static Vector3 RelativeMouseAt(Vector3 position);

        // Called by native code: one display per native pointer, in order;
        // the first becomes the main display. Null raises
        // NullReferenceException; an empty array is stored, then raises
        // IndexOutOfRangeException.
        static void RecreateDisplayList(const Ref<Array<intptr_t>>& nativeDisplays);
        // Called by native code: runs the event's handlers, if any.
        static void FireDisplaysUpdated();

        intptr_t nativeDisplay = 0;

    private:
        static void GetRenderingExtImpl(intptr_t display, int32_t* width, int32_t* height);
        static void GetSystemExtImpl(intptr_t display, int32_t* width, int32_t* height);

        static inline StaticRef<Array<Ref<Display>>> s_Displays;
        static inline StaticRef<Display> s_MainDisplay;
        static inline StaticRef<DisplaysUpdatedDelegate> s_OnDisplaysUpdated;
    };
}
