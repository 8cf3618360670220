#pragma once
// TagManager: the global manager that names the numbers the engine works
// with: game-object tags, the 32 layers and the sorting layers of 2D
// renderers. It starts with the built-in names and takes the project's user
// tags, user layers and sorting layers from its serialized data.
#include <cstdint>
#include <functional>
#include <map>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

struct SortingLayerEntry
{
    core::string name;
    // 0 is reserved for the default layer.
    uint32_t uniqueID = 0;
    // Neither serialized nor used by the manager.
    bool locked = false;

    static const char* GetTypeString() { return "SortingLayerEntry"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class TagManager : public GlobalGameManager
{
public:
    // User tag i of the data is tag kFirstUserTag + i; only tags up to
    // kLastWrittenUserTag are written back.
    static constexpr uint32_t kFirstUserTag = 20000;
    static constexpr uint32_t kLastWrittenUserTag = 30000;
    static constexpr uint32_t kLayerCount = 32;
    static constexpr uint32_t kFirstUserLayer = 8;

    TagManager(MemoryLabel label, ObjectCreationMode mode);
    ~TagManager() override;

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    bool ShouldIgnoreInUnusedAssetScan() const override { return true; }

    // Back to the built-in tags, layers and the "Default" sorting layer.
    void Reset() override;

    // The first registration of a name or number wins; duplicates are logged.
    void RegisterTag(uint32_t tag, const core::string& name);
    // index below kLayerCount.
    void RegisterLayer(uint32_t index, const core::string& name);

    // 0xFFFFFFFF when unknown.
    uint32_t TagNameToTag(const core::string& name) const;
    // The shared empty string when unknown.
    const core::string& TagToTagName(uint32_t tag) const;
    // -1 when unknown.
    int32_t LayerNameToLayer(const core::string& name) const;
    // An index of kLayerCount or more is an error and gives the empty string.
    const core::string& LayerToLayerName(uint32_t index) const;

    // A sorting layer's value is its position minus the default layer's
    // position: the default layer is 0, those drawn before it negative.
    core::string GetSortingLayerNameFromValue(int32_t value) const;
    uint32_t GetSortingLayerUniqueIDFromValue(int32_t value) const;
    uint32_t GetSortingLayerUniqueIDFromName(const core::string& name) const;
    int32_t GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const;
    bool IsSortingLayerUniqueIDValid(uint32_t uniqueID) const;
    int32_t GetDefaultSortingLayerIndex() const { return m_DefaultSortingLayerIndex; }
    size_t GetSortingLayerCount() const { return m_SortingLayers.size(); }

    // Version 2: "tags", "layers", "m_SortingLayers".
    DECLARE_OBJECT_SERIALIZE()

private:
    typedef std::map<core::string, uint32_t, std::less<core::string>,
        stl_allocator<std::pair<const core::string, uint32_t>, kMemPermanent> > NameToNumber;
    typedef std::map<uint32_t, core::string, std::less<uint32_t>,
        stl_allocator<std::pair<const uint32_t, core::string>, kMemPermanent> > NumberToName;
    typedef std::vector<SortingLayerEntry, stl_allocator<SortingLayerEntry, kMemResource> > SortingLayers;

    template<class TransferFunction>
    void TransferTags(TransferFunction& transfer);
    template<class TransferFunction>
    void TransferLayers(TransferFunction& transfer);
    template<class TransferFunction>
    void TransferSortingLayers(TransferFunction& transfer);
    // The plain log entry of a duplicate, carrying this manager's ID.
    void LogDuplicate(const char* what, const core::string& name) const;
    // Puts the default layer first when missing and finds its position.
    void FixDefaultSortingLayer();
    // The entry of a value; null out of range.
    const SortingLayerEntry* FindSortingLayerByValue(int32_t value) const;

    NameToNumber* m_TagsByName;
    NumberToName* m_TagNames;
    NameToNumber* m_LayersByName;
    core::string m_LayerNames[kLayerCount];
    SortingLayers m_SortingLayers;
    int32_t m_DefaultSortingLayerIndex;
};

// The manager of slot 2; null when none is loaded.
TagManager* GetTagManager();
