#pragma once
// The kit's one-instance rule for a component type: the first live
// instance holds the slot; another that arrives while it lives is refused,
// and its owner destroys it.
#include "Platform/ScriptRuntime/Ref.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"

namespace InputKit
{
    template<class T>
    class InputKitSingleton
    {
    public:
        // The one instance; null when none.
        static Ref<T> get_Instance() { return s_Instance.Get(); }

        // Takes the slot for instance; false while another live instance
        // holds it (a destroyed holder gives the slot up).
        static bool Claim(T* instance)
        {
            const Ref<T> holder = s_Instance.Get();
            if (holder && holder.GetObject() != instance && TarvoEngine::Object::op_Implicit(holder))
                return false;
            s_Instance = RefTo(instance);
            return true;
        }

        static bool IsHeldBy(const T* instance) { return s_Instance.Get().GetObject() == instance; }
        static void Release() { s_Instance = Ref<T>(); }

    private:
        static inline StaticRef<T> s_Instance;
    };
}
