#pragma once
// Test helpers: files made by the serialized-file writer, patched in place
// and opened from "mem:" files.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include "Runtime/Files/FileContents.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include "Runtime/Serialization/SerializedFile/SerializedFile.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestClasses.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

const char kTestFilePath[] = "mem:/serialized/test.assets";
const uint64_t kTestCacheSize = 7168;

inline void PatchBigEndian(dynamic_array<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = uint8_t(value >> (24 - 8 * i));
}

template<class T>
void Patch(dynamic_array<uint8_t>& bytes, size_t at, T value)
{
    memcpy(bytes.data() + at, &value, sizeof(T));
}

// Reading references back: (0, local ID) names the object read for that ID,
// (1, anything) the one foreign object; everything else names nothing.
class TestReadTranslator : public ReferenceTranslator
{
public:
    FileIDAndPathID InstanceIDToFileIDAndPathID(int32_t) override { return FileIDAndPathID{ 0, 0 }; }
    int32_t FileIDAndPathIDToInstanceID(int32_t fileID, int64_t pathID) override
    {
        if (fileID == 1)
            return foreignInstanceID;
        for (const auto& local : locals)
            if (fileID == 0 && local.first == pathID)
                return local.second;
        return 0;
    }
    std::vector<std::pair<int64_t, int32_t> > locals;
    int32_t foreignInstanceID = 0;
};

// Opens written bytes as a "mem:" file; the last file opened is released
// with the fixture. Objects made through Make are destroyed with it.
class SerializedFileFixture : public testing::Test
{
protected:
    SerializedFileFixture() { GetFileSystem()->AcquireMemoryFileSystem(); }
    ~SerializedFileFixture() override
    {
        SetReferenceTranslator(nullptr);
        ReleaseFile();
        for (Object* object : m_Made)
            DestroySingleObject(object);
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    // The bytes are stored at fileStart within the "mem:" file; the file
    // takes the images.
    SerializedFileOpenResult Open(const dynamic_array<uint8_t>& bytes, uint32_t options = 0, int64_t length = -1, uint32_t fileStart = 0,
        SerializedFileResourceImages* images = nullptr)
    {
        ReleaseFile();
        dynamic_array<uint8_t> stored(kMemTempAlloc);
        stored.resize_initialized(fileStart, 0xEE);
        stored.resize_uninitialized(fileStart + bytes.size());
        if (!bytes.empty())
            memcpy(stored.data() + fileStart, bytes.data(), bytes.size());
        EXPECT_TRUE(WriteBytesToFile(stored.data(), stored.size(), kTestFilePath));
        file = CreateSerializedFile();
        return file->Open(kTestFilePath, images, kTestCacheSize, options, fileStart, length);
    }

    void ReleaseFile()
    {
        if (file != nullptr)
            file->Release();
        file = nullptr;
    }

    template<class T>
    T* Make(const TypeRecord* type = T::GetStaticTypeRecord())
    {
        T* object = static_cast<T*>(Object::Produce(type, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(object);
        return object;
    }

    SerializedFile* file = nullptr;

private:
    std::vector<Object*> m_Made;
};
