#pragma once
// Classes the transform tests attach. They register (IDs from 90200) from
// RegisterTransformTestClasses, which the test executable's
// RegisterTestClasses calls.
#include <vector>
#include "Runtime/Objects/GameObject/Component.h"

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

void RegisterTransformTestClasses();
