/*
 * Keeps the script-side list of displays and hands out their sizes, the main display and the
 * displays-updated event. The static list and main display start as a single default entry;
 * RecreateDisplayList later replaces both, and FireDisplaysUpdated tells the handlers. Static
 * members that touch this shared state first make sure the class is initialized. Size getters go
 * from the wrapper's native pointer through an internal call and cache nothing.
 */
#include "Scripts/Engine/Display.h"

#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"

namespace TarvoEngine
{
    namespace
    {
        // Holds both results of one size call so that a getter can pick one; a side the call
        // doesn't write reads as 0.
        struct Extent
        {
            int32_t width = 0;
            int32_t height = 0;
        };

        Extent ReadExtent(void (*call)(intptr_t, int32_t*, int32_t*), intptr_t display)
        {
            Extent extent;
            call(display, &extent.width, &extent.height);
            return extent;
        }
    }

    void Display::StaticCtor()
    {
        // The first display has native pointer 0, from the parameterless Ctor. List entry 0 and
        // the main display are the same object, a rule RecreateDisplayList keeps.
        Ref<Array<Ref<Display>>> displays = Array<Ref<Display>>::New(1);
        displays->Set(0, New<Display>());
        s_Displays = displays;
        s_MainDisplay = displays->Get(0);
    }

    Ref<Array<Ref<Display>>> Display::get_displays()
    {
        EnsureClassInitialized<Display>();
        return s_Displays.Get();
    }

    Ref<Display> Display::get_main()
    {
        EnsureClassInitialized<Display>();
        return s_MainDisplay.Get();
    }

    void Display::add_onDisplaysUpdated(const Ref<DisplaysUpdatedDelegate>& handler)
    {
        EnsureClassInitialized<Display>();
        // Combine and Remove return a delegate instead of changing the old one, so the result must
        // be stored back.
        s_OnDisplaysUpdated = Cast<DisplaysUpdatedDelegate>(Delegate::Combine(s_OnDisplaysUpdated.Get(), handler));
    }

    void Display::remove_onDisplaysUpdated(const Ref<DisplaysUpdatedDelegate>& handler)
    {
        EnsureClassInitialized<Display>();
        s_OnDisplaysUpdated = Cast<DisplaysUpdatedDelegate>(Delegate::Remove(s_OnDisplaysUpdated.Get(), handler));
    }

    void Display::GetRenderingExtImpl(intptr_t display, int32_t* width, int32_t* height)
    {
        // Being a function-local static, the call object is built from its signature string once,
        // on the first call, and then reused.
        static ICall<void(intptr_t, int32_t*, int32_t*)> s_Call{"TarvoEngine.Display::GetRenderingExtImpl(System.IntPtr,System.Int32&,System.Int32&)"};
        s_Call(display, width, height);
    }

    void Display::GetSystemExtImpl(intptr_t display, int32_t* width, int32_t* height)
    {
        static ICall<void(intptr_t, int32_t*, int32_t*)> s_Call{"TarvoEngine.Display::GetSystemExtImpl(System.IntPtr,System.Int32&,System.Int32&)"};
        s_Call(display, width, height);
    }

    // Reading width and then height makes two separate native calls, each fetching both sides.
    int32_t Display::get_renderingWidth() const { return ReadExtent(&GetRenderingExtImpl, nativeDisplay).width; }
    int32_t Display::get_renderingHeight() const { return ReadExtent(&GetRenderingExtImpl, nativeDisplay).height; }
    int32_t Display::get_systemWidth() const { return ReadExtent(&GetSystemExtImpl, nativeDisplay).width; }
    int32_t Display::get_systemHeight() const { return ReadExtent(&GetSystemExtImpl, nativeDisplay).height; }

    // The incoming z is ignored, and the returned z carries the display index: outputs 40 and 25
    // with a result of 1 give (40, 25, 1).
    Vector3 Display::RelativeMouseAt(Vector3 position)
    {
        static ICall<int32_t(int32_t, int32_t, int32_t*, int32_t*)> s_Call{
            "TarvoEngine.Display::RelativeMouseAtImpl(System.Int32,System.Int32,System.Int32&,System.Int32&)"};
        int32_t x = 0, y = 0;
        const int32_t display = s_Call(ScriptArithmetic::FloatToInteger<int32_t>(position.x), ScriptArithmetic::FloatToInteger<int32_t>(position.y), &x, &y);
        return Vector3{static_cast<float>(x), static_cast<float>(y), static_cast<float>(display)};
    }

    void Display::RecreateDisplayList(const Ref<Array<intptr_t>>& nativeDisplays)
    {
        // Initialization comes first; if it ran after the stores below, StaticCtor would overwrite
        // the new list with its default entry.
        EnsureClassInitialized<Display>();
        // The wrappers are all new, so a Display that a script kept from before is no longer in
        // the list.
        Ref<Array<Ref<Display>>> displays = Array<Ref<Display>>::New(nativeDisplays->GetLength());
        for (int32_t i = 0; i < displays->GetLength(); ++i)
            displays->Set(i, New<Display>((*nativeDisplays)[i]));
        s_Displays = displays;
        s_MainDisplay = displays->Get(0);
    }

    void Display::FireDisplaysUpdated()
    {
        EnsureClassInitialized<Display>();
        // The local reference keeps the delegate alive while it runs, even if a handler removes
        // itself and clears the static.
        if (Ref<DisplaysUpdatedDelegate> handlers = s_OnDisplaysUpdated.Get())
            handlers->Invoke();
    }
}
