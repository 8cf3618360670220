#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

// The maps and their nodes live as long as the manager.
static const MemoryLabel kTagMapLabel = kMemResource;

static const core::string& SharedEmptyString()
{
    static const core::string s_Empty;
    return s_Empty;
}

struct BuiltinName
{
    uint32_t number;
    const char* name;
};

// Registration order matters for duplicates: 6 comes last.
static const BuiltinName kBuiltinTags[] = {
    { 0, "Untagged" }, { 1, "Respawn" }, { 2, "Finish" }, { 3, "EditorOnly" },
    { 5, "MainCamera" }, { 7, "GameController" }, { 6, "Player" }
};

static const BuiltinName kBuiltinLayers[] = {
    { 0, "Default" }, { 1, "TransparentFX" }, { 2, "Ignore Raycast" }, { 4, "Water" }, { 5, "UI" }
};

TagManager::TagManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , m_TagsByName(NewWithLabel<NameToNumber>(kTagMapLabel))
    , m_TagNames(NewWithLabel<NumberToName>(kTagMapLabel))
    , m_LayersByName(NewWithLabel<NameToNumber>(kTagMapLabel))
    , m_DefaultSortingLayerIndex(0)
{
    Reset();
}

TagManager::~TagManager()
{
    DeleteWithLabel(m_TagsByName, kTagMapLabel);
    DeleteWithLabel(m_TagNames, kTagMapLabel);
    DeleteWithLabel(m_LayersByName, kTagMapLabel);
}

const TypeRecord* TagManager::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* TagManager::GetStaticTypeRecord()
{
    return &TypeRecords::TagManager;
}

void TagManager::Reset()
{
    GlobalGameManager::Reset();
    m_TagsByName->clear();
    m_TagNames->clear();
    m_LayersByName->clear();
    for (core::string& name : m_LayerNames)
        name.clear();
    m_SortingLayers.clear();
    SortingLayerEntry defaultLayer;
    defaultLayer.name = "Default";
    m_SortingLayers.push_back(defaultLayer);
    m_DefaultSortingLayerIndex = 0;
    for (const BuiltinName& tag : kBuiltinTags)
        RegisterTag(tag.number, core::string(tag.name));
    for (const BuiltinName& layer : kBuiltinLayers)
        RegisterLayer(layer.number, core::string(layer.name));
}

void TagManager::LogDuplicate(const char* what, const core::string& name) const
{
    core::string message(what);
    message += name;
    message += " already registered";
    LogMessage(message.c_str(), 0, "", 0, kLogModeLog, GetInstanceID(), 0, nullptr);
}

void TagManager::RegisterTag(uint32_t tag, const core::string& name)
{
    if (!m_TagsByName->emplace(name, tag).second && !name.empty())
        LogDuplicate("Default GameObject Tag: ", name);
    if (!m_TagNames->emplace(tag, name).second)
        LogDuplicate("Default GameObject Tag for name: ", name);
}

void TagManager::RegisterLayer(uint32_t index, const core::string& name)
{
    if (index >= kLayerCount)
    {
        ErrorString("Layer index out of bounds", GetInstanceID());
        return;
    }
    if (!m_LayersByName->emplace(name, index).second && !name.empty())
        LogDuplicate("Default GameObject BitMask: ", name);
    if (!m_LayerNames[index].empty())
        LogDuplicate("Default GameObject BitMask for name: ", name);
    else
        m_LayerNames[index] = name;
}

uint32_t TagManager::TagNameToTag(const core::string& name) const
{
    NameToNumber::const_iterator found = m_TagsByName->find(name);
    return found != m_TagsByName->end() ? found->second : 0xFFFFFFFFu;
}

const core::string& TagManager::TagToTagName(uint32_t tag) const
{
    NumberToName::const_iterator found = m_TagNames->find(tag);
    return found != m_TagNames->end() ? found->second : SharedEmptyString();
}

int32_t TagManager::LayerNameToLayer(const core::string& name) const
{
    NameToNumber::const_iterator found = m_LayersByName->find(name);
    return found != m_LayersByName->end() ? static_cast<int32_t>(found->second) : -1;
}

const core::string& TagManager::LayerToLayerName(uint32_t index) const
{
    if (index >= kLayerCount)
    {
        ErrorString("Layer index out of bounds", GetInstanceID());
        return SharedEmptyString();
    }
    return m_LayerNames[index];
}

const SortingLayerEntry* TagManager::FindSortingLayerByValue(int32_t value) const
{
    const int64_t position = int64_t(value) + m_DefaultSortingLayerIndex;
    if (position < 0 || position >= int64_t(m_SortingLayers.size()))
        return nullptr;
    return &m_SortingLayers[size_t(position)];
}

core::string TagManager::GetSortingLayerNameFromValue(int32_t value) const
{
    const SortingLayerEntry* entry = FindSortingLayerByValue(value);
    return entry != nullptr ? entry->name : core::string("<unknown layer>");
}

uint32_t TagManager::GetSortingLayerUniqueIDFromValue(int32_t value) const
{
    const SortingLayerEntry* entry = FindSortingLayerByValue(value);
    return entry != nullptr ? entry->uniqueID : 0;
}

uint32_t TagManager::GetSortingLayerUniqueIDFromName(const core::string& name) const
{
    if (name.empty())
        return 0;
    for (const SortingLayerEntry& entry : m_SortingLayers)
        if (entry.name == name)
            return entry.uniqueID;
    return 0;
}

int32_t TagManager::GetSortingLayerValueFromUniqueID(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return 0;
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
        if (m_SortingLayers[i].uniqueID == uniqueID)
            return int32_t(i) - m_DefaultSortingLayerIndex;
    return 0;
}

bool TagManager::IsSortingLayerUniqueIDValid(uint32_t uniqueID) const
{
    if (uniqueID == 0)
        return true;
    for (const SortingLayerEntry& entry : m_SortingLayers)
        if (entry.uniqueID == uniqueID)
            return true;
    return false;
}

void TagManager::FixDefaultSortingLayer()
{
    for (size_t i = 0; i < m_SortingLayers.size(); ++i)
    {
        if (m_SortingLayers[i].uniqueID == 0)
        {
            m_DefaultSortingLayerIndex = int32_t(i);
            return;
        }
    }
    SortingLayerEntry defaultLayer;
    defaultLayer.name = "Default";
    m_SortingLayers.insert(m_SortingLayers.begin(), defaultLayer);
    m_DefaultSortingLayerIndex = 0;
}

// Whether the field just transferred was in the data: only the safe reader
// can miss one.
template<class TransferFunction>
static bool FieldWasRead(const TransferFunction& transfer)
{
    if constexpr (requires { transfer.DidReadLastProperty(); })
        return transfer.DidReadLastProperty();
    else
        return TransferFunction::kIsReading;
}

template<class TransferFunction>
void SortingLayerEntry::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(name, "name");
    transfer.Transfer(uniqueID, "uniqueID");
}

typedef std::vector<core::string, stl_allocator<core::string, kMemTempAlloc> > TempNames;

template<class TransferFunction>
void TagManager::TransferTags(TransferFunction& transfer)
{
    TempNames tags;
    if constexpr (TransferFunction::kIsWriting)
    {
        const bool skipEmpty = (transfer.GetFlags() & kTransferReadWriteFromSerializedFile) != 0;
        for (NumberToName::const_iterator it = m_TagNames->lower_bound(kFirstUserTag);
             it != m_TagNames->end() && it->first <= kLastWrittenUserTag; ++it)
            if (!skipEmpty || !it->second.empty())
                tags.push_back(it->second);
    }
    transfer.Transfer(tags, "tags");
    if constexpr (TransferFunction::kIsReading)
        for (size_t i = 0; i < tags.size(); ++i)
            RegisterTag(kFirstUserTag + uint32_t(i), tags[i]);
}

template<class TransferFunction>
void TagManager::TransferLayers(TransferFunction& transfer)
{
    if (transfer.IsOldVersion(1))
    {
        // Older data holds one field per layer; the built-in ones are read
        // but keep their names.
        for (uint32_t index = 0; index < kLayerCount; ++index)
        {
            core::string name(kMemTempAlloc);
            const char* format = index < kFirstUserLayer ? "Builtin Layer %d" : "User Layer %d";
            transfer.Transfer(name, FormatStringTemp(format, int(index)).c_str());
            if (index >= kFirstUserLayer && FieldWasRead(transfer))
                RegisterLayer(index, name);
        }
        return;
    }
    TempNames layers(m_LayerNames, m_LayerNames + kLayerCount);
    transfer.Transfer(layers, "layers");
    if (!FieldWasRead(transfer))
        return;
    const size_t end = layers.size() < kLayerCount ? layers.size() : kLayerCount;
    for (size_t index = kFirstUserLayer; index < end; ++index)
        RegisterLayer(uint32_t(index), layers[index]);
}

template<class TransferFunction>
void TagManager::TransferSortingLayers(TransferFunction& transfer)
{
    transfer.Transfer(m_SortingLayers, "m_SortingLayers");
    if constexpr (TransferFunction::kIsReading)
        FixDefaultSortingLayer();
}

template<class TransferFunction>
void TagManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    // The manager holds no references: a remapping pass has nothing to visit.
    if constexpr (TransferFunction::kIsRemapping)
        return;
    else
    {
        transfer.SetVersion(2);
        if constexpr (TransferFunction::kIsReading)
            Reset();
        TransferTags(transfer);
        TransferLayers(transfer);
        TransferSortingLayers(transfer);
    }
}

IMPLEMENT_OBJECT_SERIALIZE(TagManager)

TagManager* GetTagManager()
{
    return static_cast<TagManager*>(GetGlobalManager(kTagManagerSlot));
}
