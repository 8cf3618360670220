#pragma once
// Classes the object library's tests produce, destroy and search for. They
// register (IDs from 90000) into the engine's registry before the type table
// is built, from RegisterTestClasses (ObjectTestClassesTests.cpp).
#include "Runtime/Objects/BaseClasses/Object.h"

// What TestObject::CleanupBeforeDestroy saw of its own instance ID.
struct CleanupObservation
{
    bool called = false;
    int32_t instanceIDField = 0;
    Object* lookedUp = nullptr;
};

// Class ID 90000, base Object.
class TestObject : public Object
{
public:
    TestObject(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void CleanupBeforeDestroy() override;

    // Filled in by CleanupBeforeDestroy when set.
    CleanupObservation* cleanupObservation = nullptr;

private:
    friend void RegisterTestClasses();
    static TypeRecord s_TypeRecord;
};

// Class ID 90001, base TestObject.
class DerivedTestObject : public TestObject
{
public:
    DerivedTestObject(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

private:
    friend void RegisterTestClasses();
    static TypeRecord s_TypeRecord;
};

// Class ID 90002, base Object: outside TestObject's family.
class OtherTestObject : public Object
{
public:
    OtherTestObject(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

private:
    friend void RegisterTestClasses();
    static TypeRecord s_TypeRecord;
};

// Produces a TestObject-family object with a runtime ID (main thread).
template<class T>
T* ProduceTestObject()
{
    return static_cast<T*>(Object::Produce(T::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
}
