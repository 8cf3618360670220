#pragma once
// Classes the transform tests attach. They register (IDs from 90200) from
// RegisterTransformTestClasses, which the test executable's
// RegisterTestClasses calls.
#include <vector>
#include "Runtime/Objects/GameObject/Component.h"

class Transform;

// Class ID 90200, base Component: handles OnTransformChanged and records the
// change bits of every message.
class TransformChangeRecorder : public Tarvo::Component
{
public:
    TransformChangeRecorder(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    std::vector<uint32_t> received;

private:
    friend void RegisterTransformTestClasses();
    static void InitializeClass();
    static TypeRecord s_TypeRecord;
};

// Class ID 90201, base Component: records the structural messages and
// OnTransformChanged, in arrival order, into one log shared by all of them.
class TransformMessageRecorder : public Tarvo::Component
{
public:
    enum Kind
    {
        kBeforeParentChanged,
        kChanged,
        kParentChanged,
        kChildrenChanged
    };
    struct Event
    {
        const GameObject* receiver;
        Kind kind;
        uint32_t bits;
        // Whether the watched transform was in a root list at that moment.
        bool watchedInRootList;
    };

    TransformMessageRecorder(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    static std::vector<Event> events;
    static Transform* watched;

private:
    friend void RegisterTransformTestClasses();
    static void InitializeClass();
    static void Record(Object* receiver, Kind kind, uint32_t bits);
    static TypeRecord s_TypeRecord;
};

void RegisterTransformTestClasses();
