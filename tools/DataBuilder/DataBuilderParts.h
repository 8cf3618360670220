#pragma once
// The builder's pieces: each writes one file of the sample data into bytes.
#include <vector>
#include "Runtime/Objects/Types/TypeRecord.h"
#include "tools/DataBuilder/SampleData.h"

class Object;
class SerializedFileWriter;

bool WriteGlobalGameManagers(dynamic_array<uint8_t>& bytes);
bool WriteGlobalGameManagersAssets(bool withPreloadData, dynamic_array<uint8_t>& bytes);
bool WriteLevel0(dynamic_array<uint8_t>& bytes);
bool WriteSharedAssets0(dynamic_array<uint8_t>& bytes);

// An object of the class with its defaults (Reset), or null, logged, when
// the class is not registered.
Object* ProduceSampleObject(const TypeRecord& type);
// The objects written through one writer, destroyed with it.
class SampleObjects
{
public:
    SampleObjects() = default;
    ~SampleObjects();
    SampleObjects(const SampleObjects&) = delete;
    SampleObjects& operator=(const SampleObjects&) = delete;

    // Null when the class is not registered.
    template<class T>
    T* Make(const TypeRecord& type)
    {
        return static_cast<T*>(Keep(ProduceSampleObject(type)));
    }
    Object* Keep(Object* object);

private:
    std::vector<int32_t> m_InstanceIDs;
};

// The writer's bytes for the objects added to it.
bool WriteSampleFile(SerializedFileWriter& writer, dynamic_array<uint8_t>& bytes);
