#pragma once
// Tests that need objects of engine classes built elsewhere (or later) give
// the class's record a test factory for the test's length.
#include "Runtime/Objects/BaseClasses/Object.h"

// An object of the record's class with no fields beyond Base's.
template<TypeRecord& Record, class Base>
class FieldlessObject : public Base
{
public:
    FieldlessObject(MemoryLabel label, ObjectCreationMode mode) : Base(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &Record; }
};

// Installs the factory on the record; the one before comes back at the end.
class ScopedTestFactory
{
public:
    ScopedTestFactory(TypeRecord& record, ObjectFactory factory) : m_Record(record), m_Saved(record.factory) { record.factory = factory; }
    ~ScopedTestFactory() { m_Record.factory = m_Saved; }
    ScopedTestFactory(const ScopedTestFactory&) = delete;
    ScopedTestFactory& operator=(const ScopedTestFactory&) = delete;

private:
    TypeRecord& m_Record;
    ObjectFactory m_Saved;
};
