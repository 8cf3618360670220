#pragma once
// Loading tests run a fresh manager over "mem:" files, installed as the
// object model's persistent manager while the test runs (the previous one
// is restored), and run loads on a loading thread.
#include <functional>
#include <vector>
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Objects/BaseClasses/InstanceIDMap.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/GameObject/AwakeAfterLoadQueue.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/PathNames/PathNamePersistentManager.h"

class ScopedPersistentManager
{
public:
    explicit ScopedPersistentManager(PersistentManager& manager) : m_Previous(GetPersistentManagerPtr()) { SetPersistentManager(&manager); }
    ~ScopedPersistentManager() { SetPersistentManager(m_Previous); }
    ScopedPersistentManager(const ScopedPersistentManager&) = delete;
    ScopedPersistentManager& operator=(const ScopedPersistentManager&) = delete;

private:
    PersistentManager* m_Previous;
};

// Stands in for the files: every load request is logged and finds nothing.
// Too many requests mean the walk does not end.
class LoadLoggingManager : public PersistentManager
{
public:
    Object* LoadObject(int32_t instanceID) override
    {
        if (requests.size() < kLimit)
            requests.push_back(instanceID);
        return nullptr;
    }
    Object* GetOrProduceObjectThreadSafe(int32_t) override { return nullptr; }
    Object* FindReadActivatingObject(int32_t) override { return nullptr; }
    bool IsInstanceIDAvailable(int32_t) override { return false; }
    void MakeObjectUnpersistent(int32_t, UnpersistMode) override {}
    bool ReloadFromDisk(Object&) override { return false; }
    FileIDAndPathID InstanceIDToLocalFileID(int32_t) override { return FileIDAndPathID{ 0, 0 }; }
    int32_t LocalFileIDToInstanceID(const FileIDAndPathID&) override { return 0; }

    static const size_t kLimit = 200000;
    std::vector<int32_t> requests;
};

// Runs the body on a thread of its own and waits for it.
inline void RunOnLoadingThread(std::function<void()> body)
{
    Thread thread;
    thread.SetName("TestLoading");
    thread.Run([](void* userData) -> void* {
        (*static_cast<std::function<void()>*>(userData))();
        return nullptr;
    }, &body);
    thread.WaitForExit(false);
}

// A fresh manager, installed, over the memory file system. The objects the
// test loaded (by the IDs it hands to Forget) are destroyed at the end,
// GameObjects last.
class PersistentManagerTest
{
protected:
    PersistentManagerTest() { GetFileSystem()->AcquireMemoryFileSystem(); }
    ~PersistentManagerTest()
    {
        DestroyLoaded();
        GetFileSystem()->ReleaseMemoryFileSystem();
    }

    // Destroys the published objects of the forgotten IDs, the newest first.
    void DestroyLoaded()
    {
        for (bool gameObjects : { false, true })
            for (auto it = m_Loaded.rbegin(); it != m_Loaded.rend(); ++it)
                if (Object* object = FindObjectInMemory(*it))
                    if (object->IsDerivedFrom(&TypeRecords::GameObject) == gameObjects)
                        DestroySingleObject(object);
        m_Loaded.clear();
    }

    // Reads the whole file in scene mode on a loading thread (0 done); the
    // objects read are destroyed at the end.
    int32_t ReadSceneOnLoadingThread(const core::string& path, dynamic_array<int64_t>& localIDs, dynamic_array<int32_t>& instanceIDs)
    {
        int32_t result = -1;
        RunOnLoadingThread([&] {
            LoadProgress progress;
            result = manager.LoadFileCompletely(path, localIDs, instanceIDs, true, true, progress);
        });
        ForgetAll(instanceIDs);
        return result;
    }

    // The main thread's half of a scene load: the objects read are checked
    // and awoken in activation order.
    void AwakeAsSceneLoad(const dynamic_array<int32_t>& instanceIDs)
    {
        AwakeAfterLoadQueue queue(kMemTempAlloc);
        manager.ExtractObjectsToQueue(instanceIDs.data(), instanceIDs.size(), queue);
        queue.RegisterObjectsInInstanceIDMap();
        queue.AwakeInActivationOrder(kDidLoadFromDisk, true);
    }

    void Forget(int32_t instanceID) { m_Loaded.push_back(instanceID); }
    template<class Container>
    void ForgetAll(const Container& instanceIDs)
    {
        for (int32_t instanceID : instanceIDs)
            Forget(instanceID);
    }

    PathNamePersistentManager manager;
    ScopedPersistentManager installed{ manager };

private:
    std::vector<int32_t> m_Loaded;
};
