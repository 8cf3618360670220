// The behaviour tests' class and its registration. The file name ends in
// "Tests" so that it builds into the test executable only.
#include "Runtime/Player/Behaviours/BehaviourTestClasses.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Player/Behaviours/BehaviourManager.h"

TypeRecord RecordingBehaviour::s_TypeRecord = MakeUnregisteredTypeRecord();

static_assert(RecordingBehaviour::kKindCount == 3, "one node per kind below");

RecordingBehaviour::RecordingBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
    , m_Nodes{ BehaviourListNode(this), BehaviourListNode(this), BehaviourListNode(this) }
{
}

static BaseBehaviourManager& ManagerOf(RecordingBehaviour::Kind kind)
{
    switch (kind)
    {
        case RecordingBehaviour::kFixedUpdate: return GetFixedBehaviourManager();
        case RecordingBehaviour::kLateUpdate: return GetLateBehaviourManager();
        default: return GetBehaviourManager();
    }
}

void RecordingBehaviour::RegisterWithManager()
{
    for (int kind = 0; kind < kKindCount; ++kind)
        if (drivenBy[kind])
            ManagerOf(static_cast<Kind>(kind)).AddBehaviour(m_Nodes[kind], executionOrder);
}

void RecordingBehaviour::UnregisterFromManager()
{
    for (BehaviourListNode& node : m_Nodes)
        node.RemoveFromList();
}

void RecordingBehaviour::Record(Kind kind)
{
    ++calls[kind];
    if (log != nullptr && kind == kUpdate)
        log->push_back(name);
    if (onCall != nullptr)
        onCall(*this, kind);
}

void RegisterBehaviourTestClasses()
{
    RegisterTestClass<RecordingBehaviour>(RecordingBehaviour::s_TypeRecord, TypeRecords::Behaviour, "RecordingBehaviour", 90620);
}
