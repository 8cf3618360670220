/*
 * Keeps one shared, ordered set of clip providers and runs their clipping pass on Cull; the static
 * methods reach the set through get_instance, which creates it on first use.
 */
#include "Scripts/UI/Core/ClipProviderRegistry.h"

namespace TarvoUI
{
    Ref<ClipProviderRegistry> ClipProviderRegistry::get_instance()
    {
        if (s_Instance.Get().IsNull())
            s_Instance = New<ClipProviderRegistry>();
        return s_Instance.Get();
    }

    void ClipProviderRegistry::Register(const Ref<IClipProvider>& provider)
    {
        // Testing first means a null provider does not even create the instance.
        if (!provider.IsNull())
            get_instance()->m_Providers->AddUnique(provider);
    }

    void ClipProviderRegistry::Unregister(const Ref<IClipProvider>& provider) { get_instance()->m_Providers->Remove(provider); }

    void ClipProviderRegistry::Cull()
    {
        Ref<OrderedSet<Ref<IClipProvider>>> providers = get_instance()->m_Providers;
        for (int32_t i = 0; i < providers->get_Count(); ++i)
            providers->get_Item(i)->PerformClipping();
    }
}
