#pragma once
// Components the GameObject tests attach, observe and let misbehave. They
// register (IDs from 90100) from RegisterGameObjectTestClasses, which the
// test executable's RegisterTestClasses calls.
#include <vector>
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/GameObject/GameObject.h"

// Shared by the test objects of one case: who was awoken, in order.
typedef std::vector<int32_t> AwakeLog;

// Class ID 90100, base Component. Handles "OnLayersChanged" and
// "OnDidRemoveComponent"; wants the message bits in messageMask.
class TestComponent : public Tarvo::Component
{
public:
    TestComponent(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;
    uint32_t GetMessageMask() const override { return messageMask; }
    void OnMessageMaskChanged(uint32_t mask) override;
    void Deactivate(DeactivateMode mode) override;

    uint32_t messageMask = 0;
    AwakeLog* awakeLog = nullptr;
    int32_t layersChangedCount = 0;
    int32_t removedNotifications = 0;
    int32_t deactivateCount = 0;
    // The restriction word seen by the last OnMessageMaskChanged.
    int32_t restrictionSeenByMaskChange = -1;
    int32_t restrictionSeenByAwake = -1;
    // Run by the matching callback when set.
    void (*onAwake)(TestComponent& self) = nullptr;
    void (*onDeactivate)(TestComponent& self) = nullptr;
    void (*onLayersChanged)(TestComponent& self) = nullptr;
    void* userData = nullptr;

private:
    friend void RegisterGameObjectTestClasses();
    static void InitializeClass();
    static TypeRecord s_TypeRecord;
};

// Class ID 90101, base Behaviour: counts its manager calls.
class TestBehaviour : public Behaviour
{
public:
    TestBehaviour(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void RegisterWithManager() override;
    void UnregisterFromManager() override;

    int32_t registerCount = 0;
    int32_t unregisterCount = 0;
    // IsAddedToManager as each call saw it.
    bool addedSeenByRegister = false;
    bool addedSeenByUnregister = true;

private:
    friend void RegisterGameObjectTestClasses();
    static TypeRecord s_TypeRecord;
};

// Class ID 90102, base Object: stands in for a script behaviour in the awake
// queue, so it reports the MonoBehaviour class (the engine has no script
// behaviour to produce yet).
class TestScriptStandIn : public Object
{
public:
    TestScriptStandIn(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    AwakeLog* awakeLog = nullptr;

private:
    friend void RegisterGameObjectTestClasses();
    static TypeRecord s_TypeRecord;
};

void RegisterGameObjectTestClasses();

// Produces an object of the class with a runtime ID (or the given ID).
template<class T>
T* ProduceForTest(int32_t instanceID = 0)
{
    return static_cast<T*>(Object::Produce(T::GetStaticTypeRecord(), instanceID, kMemBaseObject, kCreateObjectDefault));
}
