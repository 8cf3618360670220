// MonoBehaviour's serialized fields and its class registration.
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Rendering/Camera/CameraImageEffectsHook.h"
#include "Runtime/Rendering/Managers/RenderManager.h"
#include "Runtime/Scripting/RenderPipeline/ScriptableRenderPipeline.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Scripting/ScriptObjectTransfer.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // The script object's fields in the kind of the pass.
    void TransferScriptFields(StreamedWriter& writer, ScriptingObjectPtr object, MonoScriptCache* cache)
    {
        // Each kind of pass has its own overload, so Transfer can make one call and the compiler
        // picks the routine from the transfer's type. The class is taken from the live object.
        TransferScriptObjectStreamedWrite(writer, object, Scripting::GetObjectClass(object), cache);
    }
    void TransferScriptFields(StreamedReader& reader, ScriptingObjectPtr object, MonoScriptCache* cache)
    {
        TransferScriptObjectStreamedRead(reader, object, Scripting::GetObjectClass(object), cache);
    }
    void TransferScriptFields(SwappedStreamedReader& reader, ScriptingObjectPtr object, MonoScriptCache* cache)
    {
        TransferScriptObjectSwappedRead(reader, object, Scripting::GetObjectClass(object), cache);
    }
    void TransferScriptFields(PPtrRemapper& remapper, ScriptingObjectPtr object, MonoScriptCache* cache)
    {
        TransferScriptObjectRemapPPtrs(remapper, object, Scripting::GetObjectClass(object), cache);
    }
    void TransferScriptFields(TypeTreeGenerator& generator, ScriptingObjectPtr object, MonoScriptCache* cache)
    {
        TransferScriptObjectTypeTree(generator, object, Scripting::GetObjectClass(object), cache);
    }
    void TransferScriptFields(SafeReader& reader, ScriptingObjectPtr object, MonoScriptCache* cache)
    {
        TransferScriptObjectSafeRead(reader, object, Scripting::GetObjectClass(object), cache);
    }
}

// One body serves writing, reading, remapping and type tree generation, so the order of the steps
// is the stored layout: base class, script, name, script fields. Moving one changes the layout for
// all of them.
template<class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    // Works on a copy of the reference: m_Script changes through SetScript, which also sees to the
    // script object, and not by a bare write from the transfer.
    MonoScriptReference script(m_Script);
    transfer.Transfer(script, "m_Script");
    // A script read (or remapped) rebinds before the script's own fields.
    if constexpr (TransferFunction::kIsReading)
        SetScript(script.GetInstanceID());
    // A remap that leaves the ID as it was skips SetScript, so the script object already bound
    // stays in place for the field pass below.
    if constexpr (TransferFunction::kIsRemapping)
        if (script.GetInstanceID() != m_Script)
            SetScript(script.GetInstanceID());
    // The name holds no object reference, so a remapping pass has nothing to do with it.
    if constexpr (!TransferFunction::kIsRemapping)
        transfer.Transfer(m_Name, "m_Name");
    // The script's own fields follow while it has a live script object.
    if (ScriptingObjectPtr instance = GetInstance())
        TransferScriptFields(transfer, instance, m_ScriptCache);
}

IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

namespace
{
// The render manager links only script components.
void CallOnRenderObjectOf(Behaviour& behaviour)
{
    static_cast<MonoBehaviour&>(behaviour).CallOnRenderObject();
}

// Hooks are plain function pointers handed to the rendering code, which can then reach script
// components without calling MonoBehaviour by name. The cleanup below takes them back.
void InitializeMonoBehaviourClass()
{
    RegisterMonoBehaviourPropertyBinding();
    RegisterMonoBehaviourMessageHandlers();
    SetCameraImageEffectsHook(&MonoBehaviour::AddCameraImageEffects);
    SetOnRenderObjectHook(&CallOnRenderObjectOf);
    InstallScriptableRenderPipelineHook();
}

void CleanupMonoBehaviourClass()
{
    // The hooks go before the binding is freed, so rendering no longer calls into script
    // components while the class is being taken down.
    SetCameraImageEffectsHook(nullptr);
    SetOnRenderObjectHook(nullptr);
    RemoveScriptableRenderPipelineHook();
    CleanupMonoBehaviourPropertyBinding();
}
}

void RegisterMonoBehaviourClass()
{
    // The size goes with the factory because the class table, not this class, holds what is needed
    // to produce a MonoBehaviour.
    SetClassFactory(TypeRecords::MonoBehaviour, &ObjectFactoryOf<MonoBehaviour>, sizeof(MonoBehaviour));
    // The middle hook stays unset: script components have work at initialisation and at cleanup
    // only.
    SetClassHooks(TypeRecords::MonoBehaviour, &InitializeMonoBehaviourClass, nullptr, &CleanupMonoBehaviourClass);
}
