#pragma once
// "TarvoUI.SharedListPool`1": one static pool of lists per element type, for
// the temporary lists of a frame. A returned list comes back empty and keeps
// its capacity.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/UI/Events/RecyclingPool.h"

namespace TarvoUI
{
    template<class T>
    class SharedListPool
    {
    public:
        using Pool = RecyclingPool<List<T>>;

        static Ref<List<T>> Get() { return GetPool()->Get(); }
        static void Release(const Ref<List<T>>& list) { GetPool()->Release(list); }

        static Ref<Pool> GetPool()
        {
            static StaticRef<Pool> s_Pool;
            if (s_Pool.Get() == nullptr)
                s_Pool = New<Pool>(Ref<Action<Ref<List<T>>>>(), Action<Ref<List<T>>>::FromFunction(&ClearList));
            return s_Pool.Get();
        }

    private:
        static void ClearList(Ref<List<T>> list) { list->Clear(); }
    };
}
