#pragma once
// Classes the unused-asset tests store, load and collect. Registered (class
// IDs 90680-90699 are kept for the unused-asset scan) from
// RegisterUnusedAssetTestClasses, which the test executable's
// RegisterTestClasses calls. The preload data and the behaviour are produced
// for the engine's PreloadData and MonoBehaviour records through a test
// factory a test installs.
#include <atomic>
#include <mutex>
#include <string>
#include <vector>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Behaviour.h"
#include "Runtime/Objects/NamedObject/NamedObject.h"

// The names of the threads that ran destructors, with the destroyed
// objects' tags.
struct ScanDestructorLog
{
    std::mutex mutex;
    std::vector<std::pair<int32_t, std::string>> destroyed;

    std::vector<std::pair<int32_t, std::string>> Take()
    {
        std::lock_guard<std::mutex> lock(mutex);
        return destroyed;
    }
};

// Class ID 90680, base NamedObject: an asset with one reference.
class ScanTestAsset : public NamedObject
{
public:
    ScanTestAsset(MemoryLabel label, ObjectCreationMode mode);
    ~ScanTestAsset() override;

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    DECLARE_OBJECT_SERIALIZE()

    PPtr<Object> m_Reference;
    // Not stored: what the destructor reports.
    int32_t tag = 0;
    // Where destructors report while a test sets it; the deletion thread
    // may run one after the test ended, so the log must outlive the test.
    static std::atomic<ScanDestructorLog*> s_DestructorLog;

private:
    friend void RegisterUnusedAssetTestClasses();
    static TypeRecord s_TypeRecord;
};

// A PreloadData with one reference.
class ScanTestPreloadData : public NamedObject
{
public:
    ScanTestPreloadData(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;

    DECLARE_OBJECT_SERIALIZE()

    PPtr<Object> m_Asset;
};

// A MonoBehaviour that no manager drives.
class ScanTestBehaviour : public Behaviour
{
public:
    ScanTestBehaviour(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    void RegisterWithManager() override {}
    void UnregisterFromManager() override {}
};

void RegisterUnusedAssetTestClasses();
