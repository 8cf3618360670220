#pragma once
// Classes the object-loading tests store and load. Registered (class IDs
// 90660-90679 are kept for object loading) from
// RegisterObjectLoadingTestClasses, which the test executable's
// RegisterTestClasses calls.
#include <atomic>
#include <vector>
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Managers/GameManager.h"

// Class ID 90660, base Object: an asset with a value and a strong
// reference, which its serialize function dereferences while reading when
// the stored flag asks so. Observes its reads and awakes.
class LoadTestAsset : public Object
{
public:
    LoadTestAsset(MemoryLabel label, ObjectCreationMode mode);
    ~LoadTestAsset() override;

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void AwakeAfterLoadThreaded() override;
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    DECLARE_OBJECT_SERIALIZE()

    uint8_t m_DereferenceWhenRead = 0;
    PPtr<Object> m_Reference;
    int32_t m_Value = 0;

    int32_t readCount = 0;
    int32_t awakeCount = 0;
    int32_t lastAwakeMode = -1;
    // Set when a read dereferenced m_Reference: what it gave.
    bool dereferenced = false;
    Object* dereferencedObject = nullptr;
    // Every read appends m_Value here while it is set (one test at a time).
    static std::vector<int32_t>* s_ReadLog;
    // Instances alive now.
    // Counted from the deletion thread too.
    static std::atomic<int32_t> s_LiveCount;

private:
    friend void RegisterObjectLoadingTestClasses();
    static TypeRecord s_TypeRecord;
};

// Class ID 90661, base Component: a component whose asset reference is
// resolved only when dereferenced.
class LoadTestComponent : public Tarvo::Component
{
public:
    LoadTestComponent(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    DECLARE_OBJECT_SERIALIZE()

    PPtr<LoadTestAsset> m_Asset;
    int32_t m_Value = 0;

private:
    friend void RegisterObjectLoadingTestClasses();
    static TypeRecord s_TypeRecord;
};

// Class ID 90662, base LevelGameManager: a scene's manager without fields.
class LoadTestManager : public LevelGameManager
{
public:
    LoadTestManager(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    DECLARE_OBJECT_SERIALIZE()

    int32_t lastAwakeMode = -1;

private:
    friend void RegisterObjectLoadingTestClasses();
    static TypeRecord s_TypeRecord;
};

void RegisterObjectLoadingTestClasses();
