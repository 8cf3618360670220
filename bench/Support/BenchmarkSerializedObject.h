#pragma once
// The object the serialized-file benchmarks write and read back: a number, a
// string, a float array and a reference, registered as an extra class of
// the object model. Its serialize functions are defined once, in
// BenchmarkSerializedObject.cpp.
#include <benchmark/benchmark.h>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

class BenchObject : public Object
{
public:
    BenchObject(MemoryLabel label, ObjectCreationMode) : Object(label) {}
    const TypeRecord* GetTypeRecord() const override { return &s_TypeRecord; }
    DECLARE_OBJECT_SERIALIZE()

    static inline TypeRecord s_TypeRecord = MakeUnregisteredTypeRecord();
    int32_t m_Value = 0;
    core::string m_Name;
    dynamic_array<float> m_Samples;
    PPtr<Object> m_Next;
};

// For InitializeObjectModel.
inline void RegisterBenchObjectClass()
{
    TypeRegistration registration = {};
    registration.record = TypeRecord{ &TypeRecords::Object, &ObjectFactoryOf<BenchObject>, "BenchObject", "", 30310, int32_t(sizeof(BenchObject)),
        kUndefinedRuntimeTypeIndex, 0, false, false, false };
    registration.destination = &BenchObject::s_TypeRecord;
    GetTypeRegistry().RegisterType(registration);
}

// The object written at `index`, referring to `previous` (null for the first).
inline BenchObject* ProduceBenchObject(int index, const Object* previous)
{
    auto* object = static_cast<BenchObject*>(Object::Produce(&BenchObject::s_TypeRecord, 0, kMemBaseObject, kCreateObjectDefault));
    object->m_Value = index;
    object->m_Name = "object name";
    object->m_Samples.resize_initialized(8, 0.5f);
    if (previous != nullptr)
        object->m_Next = PPtr<Object>(previous->GetInstanceID());
    return object;
}

// Writes `count` objects, each referring to the one before it, as the file
// at `path` (file IDs from 1); the objects are destroyed again.
inline bool WriteBenchObjectChain(const char* path, int count)
{
    dynamic_array<Object*> objects(kMemDefault);
    SerializedFileWriter writer;
    for (int i = 0; i < count; ++i)
    {
        BenchObject* object = ProduceBenchObject(i, objects.empty() ? nullptr : objects.back());
        objects.push_back(object);
        writer.AddObject(*object, i + 1);
    }
    const bool written = writer.WriteToFile(path);
    for (Object* object : objects)
        DestroySingleObject(object);
    return written;
}

// The file at `path` opened for one benchmark iteration; null (the run
// marked failed) when it does not open.
inline SerializedFile* OpenBenchFile(benchmark::State& state, const char* path, uint64_t cacheSize)
{
    SerializedFile* file = CreateSerializedFile();
    if (file->Open(path, nullptr, cacheSize, 0) == kSerializedFileOpened)
        return file;
    state.SkipWithError("the file did not open");
    file->Release();
    return nullptr;
}
