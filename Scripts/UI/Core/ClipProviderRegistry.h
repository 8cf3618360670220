#pragma once
// "TarvoUI.IClipProvider" and "TarvoUI.ClipProviderRegistry": the clip
// providers whose clipping pass the rebuild registry runs between the layout
// and the graphic stages, in registration order.
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/UI/Events/OrderedSet.h"
#include "Scripts/UI/UITexts.h"

namespace TarvoUI
{
    class IClipProvider
    {
        TARVO_INTERFACE_NAMED(IClipProvider, "IClipProvider", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        virtual void PerformClipping() = 0;
    };

    class ClipProviderRegistry : public ScriptObject
    {
        TARVO_CLASS_NAMED(ClipProviderRegistry, ScriptObject, "ClipProviderRegistry", UITexts::kUINamespace, UITexts::kUIImage)
    public:
        void Ctor() { m_Providers = New<OrderedSet<Ref<IClipProvider>>>(); }

        static Ref<ClipProviderRegistry> get_instance();
        // A null provider is ignored; a present one is not added twice.
        static void Register(const Ref<IClipProvider>& provider);
        static void Unregister(const Ref<IClipProvider>& provider);
        static void Cull();

        Ref<OrderedSet<Ref<IClipProvider>>> m_Providers;

    private:
        static inline StaticRef<ClipProviderRegistry> s_Instance;
    };
}
