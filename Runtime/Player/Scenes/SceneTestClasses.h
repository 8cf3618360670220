#pragma once
// Classes the scene tests store and load. SceneLevelTestComponent is
// registered (class ID 90700) from RegisterSceneTestClasses, which the test
// executable's RegisterTestClasses calls; the per-scene manager stand-ins
// are factories the scene fixture attaches to the engine's own records.
#include <cstdint>
#include <utility>
#include <vector>
#include "Runtime/Objects/GameObject/Component.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

// Records every "OnLevelWasLoaded" it receives as (its GameObject's
// instance ID, the build index).
class SceneLevelTestComponent : public Tarvo::Component
{
public:
    SceneLevelTestComponent(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override { return GetStaticTypeRecord(); }
    static const TypeRecord* GetStaticTypeRecord() { return &s_TypeRecord; }

    // Set by one test at a time.
    static std::vector<std::pair<int32_t, int32_t> >* s_LevelLoads;

private:
    friend void RegisterSceneTestClasses();
    static void InitializeClass();
    static TypeRecord s_TypeRecord;
};

// A per-scene manager of the engine class Record, stored without fields.
template<TypeRecord& Record>
class TestLevelManager : public LevelGameManager
{
public:
    TestLevelManager(MemoryLabel label, ObjectCreationMode mode) : LevelGameManager(label, mode) {}
    const TypeRecord* GetTypeRecord() const override { return &Record; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer) { LevelGameManager::Transfer(transfer); }
    void SerializeStreamedWrite(StreamedWriter& writer) override { TransferObject(*this, writer); }
    void SerializeStreamedRead(StreamedReader& reader) override { TransferObject(*this, reader); }
    void SerializeRemapPPtrs(PPtrRemapper& remapper) override { TransferObject(*this, remapper); }
    void SerializeTypeTree(TypeTreeGenerator& generator) override { TransferObject(*this, generator); }
    void SerializeStreamedReadSwapped(SwappedStreamedReader& reader) override { TransferObject(*this, reader); }
    void SerializeSafeRead(SafeReader& reader) override { TransferObject(*this, reader); }
};
typedef TestLevelManager<TypeRecords::RenderSettings> TestRenderSettings;
typedef TestLevelManager<TypeRecords::LightmapSettings> TestLightmapSettings;

void RegisterSceneTestClasses();
