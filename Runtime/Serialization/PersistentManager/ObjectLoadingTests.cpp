#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Serialization/PathNames/PathNamePersistentManager.h"
#include "Runtime/Serialization/Remapping/ReferenceTranslator.h"
#include "Runtime/Serialization/SerializedFile/SerializedFileTestClasses.h"
#include "Tests/Support/LogSink.h"
#include "tools/SerializedFileWriter/SerializedFileWriter.h"

namespace
{
    const char kLevel[] = "mem:/loading/level";
    const char kShared[] = "mem:/loading/sharedassets0.assets";

    class ObjectLoading : public testing::Test
    {
    protected:
        // References read from files translate through this manager.
        ObjectLoading() : previousTranslator(GetReferenceTranslator())
        {
            GetFileSystem()->AcquireMemoryFileSystem();
            SetReferenceTranslator(&manager);
        }
        ~ObjectLoading() override
        {
            SetReferenceTranslator(previousTranslator);
            for (int32_t id : loaded)
                if (Object* object = FindPublished(id))
                    DestroySingleObject(object);
            GetFileSystem()->ReleaseMemoryFileSystem();
        }

        // Test objects with local IDs 1..count and values 10 × local ID; the
        // first refers to local ID 2 of the shared file when asked.
        static void WriteFile(const char* path, int count, bool referShared)
        {
            SerializedFileWriter writer;
            std::vector<Object*> objects;
            for (int i = 1; i <= count; ++i)
            {
                auto* object = static_cast<SerializedFileTestObject*>(Object::Produce(SerializedFileTestObject::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
                object->m_Value = 10 * i;
                objects.push_back(object);
                writer.AddObject(*object, i);
            }
            if (referShared)
            {
                SerializedFileWriterExternal file;
                file.pathName = kShared;
                writer.AddForeignObject(424242, file, 2);
                static_cast<SerializedFileTestObject*>(objects[0])->m_Reference.SetInstanceID(424242);
            }
            ASSERT_TRUE(writer.WriteToFile(path));
            for (Object* object : objects)
                DestroySingleObject(object);
        }
        static Object* FindPublished(int32_t id)
        {
            InstanceIDMapLock lock;
            const InstanceIDMap* map = GetInstanceIDMap();
            return map != nullptr ? map->Find(id) : nullptr;
        }
        int32_t IDOf(const char* path, int64_t localID)
        {
            const int32_t id = manager.GetInstanceIDFromPathAndLocalID(path, localID);
            loaded.push_back(id);
            return id;
        }

        PathNamePersistentManager manager;
        ReferenceTranslator* previousTranslator;
        std::vector<int32_t> loaded;
    };

    TEST_F(ObjectLoading, LoadsOnDemandPublishesAndOpensReferencedFilesOnlyWhenFollowed)
    {
        WriteFile(kLevel, 2, true);
        WriteFile(kShared, 3, false);
        const int32_t first = IDOf(kLevel, 1);
        auto* object = static_cast<SerializedFileTestObject*>(manager.LoadObject(first));
        ASSERT_NE(nullptr, object);
        EXPECT_EQ(10, object->m_Value);
        EXPECT_TRUE(object->IsPersistent());
        EXPECT_EQ(object, FindPublished(first));
        EXPECT_EQ(nullptr, manager.FindActivatingObject(first));
        EXPECT_FALSE(manager.IsFileOpen(kShared));

        const int32_t asset = object->m_Reference.GetInstanceID();
        EXPECT_EQ(IDOf(kShared, 2), asset);
        EXPECT_GT(asset, 0);
        EXPECT_EQ(0, asset % 2);
        auto* shared = static_cast<SerializedFileTestObject*>(manager.LoadObject(asset));
        ASSERT_NE(nullptr, shared);
        EXPECT_TRUE(manager.IsFileOpen(kShared));
        EXPECT_EQ(20, shared->m_Value);
        EXPECT_EQ(shared, FindPublished(asset));
    }

    TEST_F(ObjectLoading, UnknownOrMissingObjectsLoadAsNull)
    {
        WriteFile(kLevel, 2, false);
        const int32_t cases[] = { 0, 1234567890, IDOf(kLevel, 7), IDOf("mem:/loading/missing", 1) };
        for (int32_t id : cases)
        {
            EXPECT_EQ(nullptr, manager.LoadObject(id)) << id;
            EXPECT_EQ(nullptr, manager.FindActivatingObject(id)) << id;
        }
    }

    TEST_F(ObjectLoading, ExtractedObjectsLeaveTheActivationMapUnpublished)
    {
        WriteFile(kLevel, 3, false);
        const int32_t ids[] = { IDOf(kLevel, 1), IDOf(kLevel, 2), IDOf(kLevel, 3) };
        manager.Lock();
        for (int32_t id : ids)
            ASSERT_NE(nullptr, manager.LoadObjectLocked(id));
        manager.Unlock();
        EXPECT_NE(nullptr, manager.FindReadActivatingObject(ids[1]));
        EXPECT_EQ(nullptr, FindPublished(ids[1]));

        AwakeAfterLoadQueue queue(kMemTempAlloc);
        manager.ExtractObjectsToQueue(ids, 2, queue);
        EXPECT_EQ(nullptr, manager.FindActivatingObject(ids[0]));
        EXPECT_NE(nullptr, manager.FindActivatingObject(ids[2]));
        queue.RegisterObjectsInInstanceIDMap();
        EXPECT_NE(nullptr, FindPublished(ids[0]));

        // An object the loading thread read is published at once, not read again.
        Object* third = manager.FindReadActivatingObject(ids[2]);
        EXPECT_EQ(third, manager.LoadObject(ids[2]));
        EXPECT_EQ(third, FindPublished(ids[2]));
    }

    TEST_F(ObjectLoading, StoredClassWithoutFactoryIsLoggedAndLoadsAsNull)
    {
        SerializedFileWriter writer;
        SerializedFileWriterObject entry;
        entry.localID = 1;
        entry.classID = 30399;
        const uint8_t data[4] = {};
        entry.rawData = data;
        entry.rawDataSize = sizeof(data);
        writer.AddObject(entry);
        ASSERT_TRUE(writer.WriteToFile(kLevel));
        const int32_t id = IDOf(kLevel, 1);
        LogCapture log(LogCapture::kAllowErrors);
        EXPECT_EQ(nullptr, manager.LoadObject(id));
        EXPECT_EQ(nullptr, manager.FindActivatingObject(id));
        EXPECT_EQ(nullptr, FindPublished(id));
        EXPECT_TRUE(log.ExpectMessage("Could not produce class with ID 30399.\nThis could be caused by a class being stripped from the build even though it is needed. Try disabling 'Strip Engine Code' in Player Settings.", kLogTypeError));
    }
}
