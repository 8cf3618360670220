#pragma once
// "TarvoEngine.Events.TarvoAction": the callbacks of script events, with no
// result and 0 to 4 parameters. TarvoAction<> is the parameterless class;
// TarvoAction<T...> registers itself as "TarvoAction`n" with its arguments on
// first use, so every form script code names (TarvoAction<bool>,
// TarvoAction<Scene, LoadSceneMode>, TarvoAction<Ref<GameObject>>, ...)
// exists as soon as it is used:
//
//   Ref<TarvoAction<int32_t>> onScore = TarvoAction<int32_t>::Bind<&Hud::ShowScore>(hud);
//   CombineAtomically(m_OnScore, onScore);
//   onScore->Invoke(10);
#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateOf.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine::Events
{
    template<class... Args>
    class TarvoAction : public DelegateOf<TarvoAction<Args...>, void(Args...)>
    {
        static_assert(sizeof...(Args) <= 4, "TarvoAction takes at most four parameters");
        TARVO_GENERIC_CLASS(TarvoAction, MulticastDelegate, "TarvoAction", "TarvoEngine.Events", kEngineImage, Args...)
    };

    template<>
    class TarvoAction<> : public DelegateOf<TarvoAction<>, void()>
    {
        TARVO_CLASS_NAMED(TarvoAction<>, MulticastDelegate, "TarvoAction", "TarvoEngine.Events", kEngineImage)
    };
}
