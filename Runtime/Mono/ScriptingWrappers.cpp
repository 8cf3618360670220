#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
    constexpr size_t kNativePtrOffset = 16;

    Object** NativePtrSlot(ScriptingObjectPtr wrapper) { return reinterpret_cast<Object**>(reinterpret_cast<char*>(wrapper) + kNativePtrOffset); }
}

namespace Scripting
{
    Object* GetWrapperNativePtr(ScriptingObjectPtr wrapper)
    {
        return wrapper != nullptr ? __atomic_load_n(NativePtrSlot(wrapper), __ATOMIC_ACQUIRE) : nullptr;
    }

    void StoreWrapperNativePtr(ScriptingObjectPtr wrapper, Object* object)
    {
        if (wrapper != nullptr)
            __atomic_store_n(NativePtrSlot(wrapper), object, __ATOMIC_RELEASE);
    }
}
