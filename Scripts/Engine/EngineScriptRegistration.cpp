#include "Scripts/Engine/EngineScriptRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/CollectionsAttributes.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/TarvoException.h"

namespace
{
    // The null rule: a wrapper whose engine object is gone counts as null.
    bool WrapsLiveObject(const ScriptObject* object) { return static_cast<const TarvoEngine::Object*>(object)->nativePtr != 0; }
}

int32_t RegisterEngineScriptClasses()
{
    using namespace TarvoEngine;
    const_cast<ScriptClass*>(Object::StaticClass())->isAlive = &WrapsLiveObject;
    ScriptRegistration r(kEngineImage);
    r.Class<Object>("TarvoEngine", "Object").Field("nativePtr", &Object::nativePtr, kFieldPrivate | kFieldNotSerialized);
    r.Class<Component>("TarvoEngine", "Component");
    r.Class<Behaviour>("TarvoEngine", "Behaviour");
    r.Class<MonoBehaviour>("TarvoEngine", "MonoBehaviour");
    r.Class<ScriptableObject>("TarvoEngine", "ScriptableObject");
    r.Class<GameObject>("TarvoEngine", "GameObject");
    r.Class<Transform>("TarvoEngine", "Transform");
    r.Class<TarvoException>("TarvoEngine", "TarvoException");
    r.Class<DeallocateOnJobCompletionAttribute>("TarvoEngine.Collections", "DeallocateOnJobCompletionAttribute");
    r.Class<NativeContainerAttribute>("TarvoEngine.Collections", "NativeContainerAttribute");
    r.Class<NativeContainerSupportsAtomicWriteAttribute>("TarvoEngine.Collections", "NativeContainerSupportsAtomicWriteAttribute");
    r.Class<NativeContainerSupportsMinMaxWriteRestrictionAttribute>("TarvoEngine.Collections", "NativeContainerSupportsMinMaxWriteRestrictionAttribute");
    r.Class<ReadOnlyAttribute>("TarvoEngine.Collections", "ReadOnlyAttribute");
    r.Class<ReadWriteAttribute>("TarvoEngine.Collections", "ReadWriteAttribute");
    r.Class<WriteOnlyAttribute>("TarvoEngine.Collections", "WriteOnlyAttribute");
    RegisterSerializationAttributeScriptClasses(r);
    return r.GetErrorCount();
}
