#pragma once
// A native behaviour for the update-manager tests: it registers with the
// managers of the kinds it is driven by, under its execution order, and
// records every call. Registered (class ID 90620; IDs 90620-90639 are kept
// for the behaviour and delayed-call tests) from
// RegisterBehaviourTestClasses, which the test executable's
// RegisterTestClasses calls.
#include <string>
#include <vector>
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Player/Behaviours/BehaviourListNode.h"

class RecordingBehaviour : public Behaviour
{
public:
    enum Kind
    {
        kUpdate,
        kFixedUpdate,
        kLateUpdate,
        kKindCount
    };

    RecordingBehaviour(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void Update() override { Record(kUpdate); }
    void FixedUpdate() override { Record(kFixedUpdate); }
    void LateUpdate() override { Record(kLateUpdate); }
    void RegisterWithManager() override;
    void UnregisterFromManager() override;

    // Read when the behaviour registers.
    int32_t executionOrder = 0;
    bool drivenBy[kKindCount] = { true, true, true };

    int32_t calls[kKindCount] = {};
    // Appended name of each Update call, when set.
    std::vector<std::string>* log = nullptr;
    std::string name;
    // Run after each recorded call, when set.
    void (*onCall)(RecordingBehaviour& self, Kind kind) = nullptr;
    void* userData = nullptr;

private:
    friend void RegisterBehaviourTestClasses();
    void Record(Kind kind);

    BehaviourListNode m_Nodes[kKindCount];
    static TypeRecord s_TypeRecord;
};

void RegisterBehaviourTestClasses();
