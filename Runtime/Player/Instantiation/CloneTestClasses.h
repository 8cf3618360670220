#pragma once
// Classes the instantiation tests copy. Registered (class IDs 90900-90909)
// from RegisterCloneTestClasses, which the test executable's
// RegisterTestClasses calls. The behaviour is produced for the engine's
// MonoBehaviour record through a test factory a test installs.
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"

// What the test objects saw, in order: "awake <GameObject name>" and
// "children changed <GameObject name>".
struct CloneEventLog
{
    static std::vector<std::string>* events;
    // Called with each event after it was logged, while set.
    static void (*onEvent)(const std::string& event);
};

// Class ID 90900, base Component: one reference and one value; handles
// "OnTransformChildrenChanged".
class CloneTestComponent : public Tarvo::Component
{
public:
    CloneTestComponent(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    DECLARE_OBJECT_SERIALIZE()

    PPtr<Object> m_Target;
    int32_t m_Value = 0;
    // Public: tests swap its factory.
    static TypeRecord s_TypeRecord;

private:
    friend void RegisterCloneTestClasses();
    static void InitializeClass();
};

// Class ID 90901, base NamedObject: a stand-alone asset with a reference.
class CloneTestAsset : public NamedObject
{
public:
    CloneTestAsset(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    DECLARE_OBJECT_SERIALIZE()

    PPtr<Object> m_Reference;
    int32_t m_Value = 0;

private:
    friend void RegisterCloneTestClasses();
    static TypeRecord s_TypeRecord;
};

// A MonoBehaviour whose "script" is a plain number the bridge double
// copies; reading records the script it had at that moment.
class CloneTestBehaviour : public Behaviour
{
public:
    CloneTestBehaviour(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    void RegisterWithManager() override {}
    void UnregisterFromManager() override {}

    DECLARE_OBJECT_SERIALIZE()

    int32_t script = 0;
    int32_t scriptSeenByRead = -1;
    int32_t m_Value = 0;
};

void RegisterCloneTestClasses();
