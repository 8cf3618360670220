#pragma once
// Classes the rectangle transform tests attach. They register (IDs from
// 90210) from RegisterRectTransformTestClasses, which the test executable's
// RegisterTestClasses calls.
#include <vector>
#include "Runtime/Objects/GameObject/Component.h"

// Class ID 90210, base Component: records OnTransformChanged,
// OnRectTransformDimensionsChange and OnRectTransformRemoved, in arrival
// order, into one shared log.
class RectMessageRecorder : public Tarvo::Component
{
public:
    enum Kind
    {
        kTransformChanged,
        kDimensionsChanged,
        kRemoved
    };
    struct Event
    {
        const GameObject* receiver;
        Kind kind;
        uint32_t bits;

        bool operator==(const Event&) const = default;
    };

    RectMessageRecorder(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    static std::vector<Event> events;

private:
    friend void RegisterRectTransformTestClasses();
    static void InitializeClass();
    static TypeRecord s_TypeRecord;
};

void RegisterRectTransformTestClasses();
