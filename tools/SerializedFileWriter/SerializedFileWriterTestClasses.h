#pragma once
// The class the writer's tests serialize: every kind of field whose stored
// form the writer must lay out or byte-swap. Registered (ID 91000) from
// RegisterTestClasses in SerializedFileWriterTestClassesTests.cpp.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class WriterTestObject : public Object
{
public:
    WriterTestObject(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    DECLARE_OBJECT_SERIALIZE()

    int32_t m_Value = 0;
    bool m_Flag = false;  // followed by alignment
    core::string m_Name;
    dynamic_array<int16_t> m_Values;
    PPtr<Object> m_Reference;
    PPtr<Object> m_SecondReference;
    double m_Scale = 0;

private:
    friend void RegisterTestClasses();
    static TypeRecord s_TypeRecord;
};

// Produces one with a runtime ID (main thread).
WriterTestObject* ProduceWriterTestObject();
