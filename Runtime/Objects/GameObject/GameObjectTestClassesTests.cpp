// The GameObject tests' classes and their registration. The file name ends
// in "Tests" so that it builds into the test executable only.
#include "Runtime/Objects/GameObject/GameObjectTestClasses.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Messages/EngineMessages.h"
#include "Runtime/Objects/Messages/MessageHandler.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

// The records are only placeholders until RegisterGameObjectTestClasses hands them to
// RegisterTestClass, which therefore has to run before ProduceForTest makes one of these classes.
TypeRecord TestComponent::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord TestBehaviour::s_TypeRecord = MakeUnregisteredTypeRecord();
TypeRecord TestScriptStandIn::s_TypeRecord = MakeUnregisteredTypeRecord();

TestComponent::TestComponent(MemoryLabel label, ObjectCreationMode mode)
    : Tarvo::Component(label, mode)
{
}

void TestComponent::AwakeAfterLoad(AwakeFromLoadMode)
{
    // Stored as 0 or 1, so the initial -1 still means that no awake took place. It is read before
    // onAwake runs, so the hook can't influence it.
    restrictionSeenByAwake = IsImmediateDestructionDisabled();
    if (awakeLog != nullptr)
        awakeLog->push_back(GetInstanceID());
    if (onAwake != nullptr)
        onAwake(*this);
}

void TestComponent::OnMessageMaskChanged(uint32_t)
{
    restrictionSeenByMaskChange = IsImmediateDestructionDisabled();
}

void TestComponent::Deactivate(DeactivateMode)
{
    // Counted before the hook, so a hook that re-enters the GameObject already sees this call
    // included.
    ++deactivateCount;
    if (onDeactivate != nullptr)
        onDeactivate(*this);
}

void TestComponent::InitializeClass()
{
    MessageHandler& handler = GetMessageHandler();
    // The cast holds because the callback is registered for TestComponent's own record. The count
    // goes up before the hook runs, so it is right even while the hook removes or destroys other
    // objects.
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnLayersChanged,
        [](Object* receiver, int32_t, const MessageData&) {
            TestComponent& self = *static_cast<TestComponent*>(receiver);
            ++self.layersChangedCount;
            if (self.onLayersChanged != nullptr)
                self.onLayersChanged(self);
        },
        nullptr);
    handler.RegisterMessageCallback(s_TypeRecord, EngineMessages::OnDidRemoveComponent,
        [](Object* receiver, int32_t, const MessageData&) { ++static_cast<TestComponent*>(receiver)->removedNotifications; },
        &TypeRecords::Component);
}

TestBehaviour::TestBehaviour(MemoryLabel label, ObjectCreationMode mode)
    : Behaviour(label, mode)
{
}

void TestBehaviour::RegisterWithManager()
{
    ++registerCount;
    // Taken at the moment of the call, which lets a test tell whether the flag changed before or
    // after the manager was told.
    addedSeenByRegister = IsAddedToManager();
}

void TestBehaviour::UnregisterFromManager()
{
    ++unregisterCount;
    addedSeenByUnregister = IsAddedToManager();
}

TestScriptStandIn::TestScriptStandIn(MemoryLabel label, ObjectCreationMode)
    : Object(label)
{
}

// Only instances report MonoBehaviour. GetStaticTypeRecord still returns the class's own record,
// so ProduceForTest creates this class while checks on the finished object see the other one.
const TypeRecord* TestScriptStandIn::GetTypeRecord() const
{
    return &TypeRecords::MonoBehaviour;
}

void TestScriptStandIn::AwakeAfterLoad(AwakeFromLoadMode)
{
    if (awakeLog != nullptr)
        awakeLog->push_back(GetInstanceID());
}

// Being a friend of the three classes gives it access to their private records. Only TestComponent
// passes an InitializeClass, so the other two add no message callbacks here.
void RegisterGameObjectTestClasses()
{
    RegisterTestClass<TestComponent>(TestComponent::s_TypeRecord, TypeRecords::Component, "TestComponent", 90100,
        &TestComponent::InitializeClass);
    RegisterTestClass<TestBehaviour>(TestBehaviour::s_TypeRecord, TypeRecords::Behaviour, "TestBehaviour", 90101);
    RegisterTestClass<TestScriptStandIn>(TestScriptStandIn::s_TypeRecord, TypeRecords::Object, "TestScriptStandIn", 90102);
}
