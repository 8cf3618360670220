#pragma once
// Test fixtures shared by the bundle load tests.
#include <cstdint>
#include <vector>
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestClasses.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

// A serialized file of two test objects (local identifiers 1 and 2, values
// 10 and 20), with or without type trees.
inline std::vector<uint8_t> WriteTestSerializedFile(bool typeTrees)
{
    SerializedFileWriterOptions options;
    options.typeTrees = typeTrees;
    SerializedFileWriter writer(options);
    std::vector<Object*> objects;
    for (int64_t localID : { 1, 2 })
    {
        SerializedFileTestObject* object = static_cast<SerializedFileTestObject*>(
            Object::Produce(SerializedFileTestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
        object->m_Value = (int32_t)localID * 10;
        objects.push_back(object);
        writer.AddObject(*object, localID);
    }
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    EXPECT_TRUE(writer.WriteToBytes(bytes));
    for (Object* object : objects)
        DestroySingleObject(object);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

