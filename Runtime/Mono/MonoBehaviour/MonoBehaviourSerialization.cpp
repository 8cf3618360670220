// MonoBehaviour's serialized fields and its class registration.
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviourPropertyBinding.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

template<class TransferFunction>
void MonoBehaviour::Transfer(TransferFunction& transfer)
{
    Behaviour::Transfer(transfer);
    MonoScriptReference script(m_Script);
    transfer.Transfer(script, "m_Script");
    // A script read (or remapped) rebinds before the script's own fields.
    if constexpr (TransferFunction::kIsReading)
        SetScript(script.GetInstanceID());
    if constexpr (TransferFunction::kIsRemapping)
        if (script.GetInstanceID() != m_Script)
            SetScript(script.GetInstanceID());
    if constexpr (!TransferFunction::kIsRemapping)
        transfer.Transfer(m_Name, "m_Name");
}

IMPLEMENT_OBJECT_SERIALIZE(MonoBehaviour)

namespace
{
void InitializeMonoBehaviourClass()
{
    RegisterMonoBehaviourPropertyBinding();
    RegisterMonoBehaviourMessageHandlers();
}
}

void RegisterMonoBehaviourClass()
{
    SetClassFactory(TypeRecords::MonoBehaviour, &ObjectFactoryOf<MonoBehaviour>, sizeof(MonoBehaviour));
    SetClassHooks(TypeRecords::MonoBehaviour, &InitializeMonoBehaviourClass, nullptr, &CleanupMonoBehaviourPropertyBinding);
}
