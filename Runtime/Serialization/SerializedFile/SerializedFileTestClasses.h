#pragma once
// Classes the serialized-file tests write and read back. Registered from
// RegisterSerializedFileTestClasses (SerializedFileTestClassesTests.cpp),
// which the object library's test start-up calls.
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

class ResourceImage;

// Class ID 30300 (old format versions store class IDs in 16 bits), base
// Object: a value, a string, an array and a reference.
class SerializedFileTestObject : public Object
{
public:
    SerializedFileTestObject(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    DECLARE_OBJECT_SERIALIZE()

    int32_t m_Value = 0;
    core::string m_Name;
    dynamic_array<int32_t> m_Numbers;
    PPtr<Object> m_Reference;
    // The resource images the last streamed read was handed.
    ResourceImage* m_ImagesSeen[3] = {};

private:
    friend void RegisterSerializedFileTestClasses();
    static TypeRecord s_TypeRecord;
};

// An older layout of SerializedFileTestObject (never produced): the name
// first, no numbers, and a field the current layout lacks.
class OldLayoutTestObject : public Object
{
public:
    OldLayoutTestObject() : Object(kMemBaseObject) {}
    const TypeRecord* GetTypeRecord() const override { return SerializedFileTestObject::GetStaticTypeRecord(); }

    DECLARE_OBJECT_SERIALIZE()

    core::string m_Name;
    int32_t m_Removed = 0;
    int32_t m_Value = 0;
};

// The test executable's script behaviour: produced for class MonoBehaviour
// (114), whose factory the test start-up attaches. Its script reference is
// stored after one aligned byte.
class TestMonoBehaviour : public Object
{
public:
    TestMonoBehaviour(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;

    DECLARE_OBJECT_SERIALIZE()

    uint8_t m_Enabled = 0;
    PPtr<Object> m_Script;
    int32_t m_Payload = 0;
};

// A behaviour layout with a field of variable size before "m_Script", whose
// script cannot be found without reading the data.
class VariableBehaviourLayout : public Object
{
public:
    VariableBehaviourLayout() : Object(kMemBaseObject) {}
    const TypeRecord* GetTypeRecord() const override;

    DECLARE_OBJECT_SERIALIZE()

    core::string m_Label;
    PPtr<Object> m_Script;
};

void RegisterSerializedFileTestClasses();
