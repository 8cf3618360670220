/*
 * Holds what the build recorded about the player and moves it to and from serialized data through
 * one Transfer template, so the order of its calls is the stored layout. Reading ends the process
 * on data that is too old, then turns stored class IDs into type records and sorts the pairs,
 * because the hash lookups are binary searches. AwakeAfterLoad has to follow a change to the
 * scenes, since the level names are built there and not in Transfer. Scene lookup works on the
 * same scene list with the path helpers near the end.
 */
#include "Runtime/Player/Settings/BuildSettings.h"

#include <algorithm>
#include <cstdlib>
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/EngineVersion.h"
#include "Runtime/Core/Utilities/PathNameUtility.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/TypeRegistry.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/GUIDSerialization.h"
#include "Runtime/Serialization/ValueTypes/MathSerialization.h"

// The oldest engine version whose build settings this player reads.
static const char kOldestReadableVersion[] = "5.0.0a1";
static const char kAssetsFolder[] = "Assets/";
static const char kSceneExtension[] = ".tarvo";

// Compares u64[1] just when u64[0] ties, so (1, 5) comes before (2, 0). GetScriptHash searches by
// this order, so the writer must sort by it too.
static bool HashLess(const Hash128& a, const Hash128& b)
{
    return a.u64[0] != b.u64[0] ? a.u64[0] < b.u64[0] : a.u64[1] < b.u64[1];
}

// Orders by the address of the type record, which can change from run to run, so a sorted array is
// good for the current process alone.
static bool ClassHashLess(const RuntimeClassHash& a, const RuntimeClassHash& b)
{
    if (a.type != b.type)
        return a.type < b.type;
    return HashLess(a.hash, b.hash);
}

// How one runtime class hash is stored: the class as its ID.
struct StoredClassHash
{
    // The ID is stored because a record's address means nothing to another process.
    int32_t classID;
    Hash128 hash;

    static const char* GetTypeString() { return "pair"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferWithTypeName(classID, "first", "Type*");
        transfer.Transfer(hash, "second");
    }
};

template<class TransferFunction>
void ScriptHash::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(key, "first");
    transfer.Transfer(value, "second");
}

BuildSettings::BuildSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode)
    , isEmbedded(false)
    , hasShadows(true)
    , hasSoftShadows(true)
    , hasLocalLightShadows(true)
    , enableDynamicBatching(true)
    , isDebugBuild(true)
    , usesOnMouseEvents(true)
    , hasClusterRendering(false)
    , m_Version("1.6.0")
    , m_Reserved()
{
}

const TypeRecord* BuildSettings::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* BuildSettings::GetStaticTypeRecord()
{
    return &TypeRecords::BuildSettings;
}

void BuildSettings::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    GlobalGameManager::AwakeAfterLoad(mode);
    // Filled by index, so name i belongs to scenes[i]; calling this again rebuilds the names for
    // the current list.
    m_LevelNames.resize(scenes.size());
    for (size_t i = 0; i < scenes.size(); ++i)
        m_LevelNames[i] = FormatString("level%d", int(i));
}

core::string BuildSettings::GetScenePathAt(int32_t index) const
{
    if (index < 0 || size_t(index) >= scenes.size())
        return core::string(kMemString);
    return scenes[size_t(index)];
}

static bool SameIgnoringCase(const core::string& a, const core::string& b)
{
    // The comparison covers a.size() characters, so without the size test "Menu" would match
    // "Menu2".
    return a.size() == b.size() && StrNICmp(a.c_str(), b.c_str(), a.size()) == 0;
}

int32_t BuildSettings::GetSceneIndex(const core::string& name) const
{
    // A slash in the name selects path matching. Without one, the name is compared with the file
    // name stripped of its extension, so "menu" finds "Assets/Scenes/Menu.tarvo" but "Menu.tarvo"
    // does not. The first match in build order wins.
    const bool isPath = name.find("/") != core::string::npos;
    for (size_t i = 0; i < scenes.size(); ++i)
    {
        const bool match = isPath ? SameIgnoringCase(scenes[i], name)
                                  : SameIgnoringCase(StripPathExtension(GetLastPathComponent(scenes[i])), name);
        if (match)
            return int32_t(i);
    }
    if (!isPath)
        return -1;
    // Short paths get a second pass, so a full match anywhere in the list beats an earlier short
    // one. "Scenes/Menu" fails above and matches here, once "Assets/" and ".tarvo" are cut from
    // the stored path.
    for (size_t i = 0; i < scenes.size(); ++i)
        if (SameIgnoringCase(GetShortScenePath(scenes[i]), name))
            return int32_t(i);
    return -1;
}

Hash128 BuildSettings::GetRuntimeClassHash(const TypeRecord* type) const
{
    const RuntimeClassHash* end = runtimeClassHashes.end();
    // Needs the array sorted by type address, as reading leaves it; pairs added by hand must be
    // sorted first.
    const RuntimeClassHash* found = std::lower_bound(runtimeClassHashes.begin(), end, type,
        [](const RuntimeClassHash& entry, const TypeRecord* key) { return entry.type < key; });
    return found != end && found->type == type ? found->hash : Hash128();
}

Hash128 BuildSettings::GetScriptHash(const Hash128& key) const
{
    const ScriptHash* end = scriptHashes.end();
    const ScriptHash* found = std::lower_bound(scriptHashes.begin(), end, key,
        [](const ScriptHash& entry, const Hash128& k) { return HashLess(entry.key, k); });
    // The search gives the first entry not below the key, which may be a larger one. With keys (1,
    // 1), (1, 5) and (2, 0), looking for (1, 2) lands on (1, 5), and the comparison turns that
    // into a zero hash.
    return found != end && !HashLess(key, found->key) ? found->value : Hash128();
}

// Each stored class ID resolves to its registered class; an ID no class
// registered gets a placeholder record, so its hash is still found.
static const TypeRecord* ResolveStoredClass(int32_t classID)
{
    // The writing side stores a null type as -1, so such a pair comes back as null instead of
    // getting a placeholder.
    if (classID == -1)
        return nullptr;
    TypeRegistry& registry = GetTypeRegistry();
    const TypeRecord* type = registry.FindTypeByClassID(classID);
    return type != nullptr ? type : registry.GetOrCreateTypeForClassID(classID);
}

template<class TransferFunction>
void BuildSettings::TransferRuntimeClassHashes(TransferFunction& transfer)
{
    // The stored form starts from the current pairs, so a field the safe
    // reader does not find leaves them as they were.
    dynamic_array<StoredClassHash> stored(kMemTempAlloc);
    stored.resize_uninitialized(runtimeClassHashes.size(), true);
    for (size_t i = 0; i < runtimeClassHashes.size(); ++i)
        stored[i] = StoredClassHash{ runtimeClassHashes[i].type != nullptr ? runtimeClassHashes[i].type->classID : -1,
            runtimeClassHashes[i].hash };
    transfer.TransferWithTypeName(stored, "runtimeClassHashes", "map");
    if constexpr (TransferFunction::kIsReading)
    {
        runtimeClassHashes.resize_uninitialized(stored.size(), true);
        for (size_t i = 0; i < stored.size(); ++i)
            runtimeClassHashes[i] = RuntimeClassHash{ ResolveStoredClass(stored[i].classID), stored[i].hash };
        // The stored order cannot be kept: it followed record addresses or insertion in the
        // writing process, and GetRuntimeClassHash searches by the addresses of this one.
        std::sort(runtimeClassHashes.begin(), runtimeClassHashes.end(), &ClassHashLess);
    }
}

template<class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
    transfer.SetVersion(2);
    transfer.Transfer(scenes, "scenes");
    transfer.Transfer(preloadedPlugins, "preloadedPlugins");
    transfer.Transfer(enabledVRDevices, "enabledVRDevices");
    transfer.Transfer(buildTags, "buildTags");
    transfer.Transfer(buildGUID, "buildGUID");
    // The reserved bytes hold their places between the flags; removing one would shift the fields
    // after it for a reader that goes by position.
    transfer.Transfer(m_Reserved[0], "reserved0");
    transfer.Transfer(m_Reserved[1], "reserved1");
    transfer.Transfer(m_Reserved[2], "reserved2");
    transfer.Transfer(m_Reserved[3], "reserved3");
    transfer.Transfer(isEmbedded, "isEmbedded");
    transfer.Transfer(m_Reserved[4], "reserved4");
    transfer.Transfer(hasShadows, "hasShadows");
    transfer.Transfer(hasSoftShadows, "hasSoftShadows");
    transfer.Transfer(hasLocalLightShadows, "hasLocalLightShadows");
    transfer.Transfer(m_Reserved[5], "reserved5");
    transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
    transfer.Transfer(isDebugBuild, "isDebugBuild");
    transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
    transfer.Transfer(hasClusterRendering, "hasClusterRendering");
    // Fourteen one-byte fields, eight flags and six reserved, are packed before this point, so the
    // stream is aligned once here, ahead of the version string.
    transfer.Align();
    transfer.Transfer(m_Version, "m_Version");
    if constexpr (TransferFunction::kIsWriting)
    {
        // An empty string is written in place of the member, which keeps the field in the layout
        // without putting its value in the data.
        core::string noToken(kMemTempAlloc);
        transfer.Transfer(noToken, "m_AuthToken");
    }
    else
        transfer.Transfer(m_AuthToken, "m_AuthToken");
    if constexpr (TransferFunction::kIsReading)
    {
        // Runs after m_Version is read and before the class hashes are. Data without that field
        // keeps the constructor's "1.6.0", which is below 5.0.0a1, and so ends the process as
        // well.
        if (EngineVersion(m_Version.c_str()) < EngineVersion(kOldestReadableVersion))
        {
            ErrorString("Incompatible build settings.");
            std::exit(1);
        }
    }
    TransferRuntimeClassHashes(transfer);
    // Writers store the script hashes sorted; they are read as stored.
    transfer.TransferWithTypeName(scriptHashes, "scriptHashes", "map");
    transfer.Transfer(m_GraphicsAPIs, "m_GraphicsAPIs");
}

IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

BuildSettings* GetBuildSettingsPtr()
{
    return static_cast<BuildSettings*>(GetGlobalManager(kBuildSettingsSlot));
}

BuildSettings& GetBuildSettings()
{
    // Callers need the slot to be filled already; code that may run earlier should test
    // GetBuildSettingsPtr() for null.
    return *GetBuildSettingsPtr();
}

core::string GetFullScenePath(const core::string& path)
{
    core::string full(kMemString);
    // A prefix in another case is kept as it is, so "assets/Menu.tarvo" comes back unchanged.
    if (!StrStartsWithCaseInsensitive(path.c_str(), kAssetsFolder))
        full = kAssetsFolder;
    full += path;
    // Another extension is not replaced: "Other/Menu.scene" becomes
    // "Assets/Other/Menu.scene.tarvo".
    if (!StrEndsWith(full.c_str(), full.size(), kSceneExtension, sizeof(kSceneExtension) - 1))
        full += kSceneExtension;
    return full;
}

core::string GetShortScenePath(const core::string& path)
{
    const core::string withoutExtension = StripPathExtension(path);
    // sizeof counts the terminator, hence the - 1: the array has 8 bytes and 7 characters are
    // skipped, so "assets/Menu" gives "Menu".
    if (StrStartsWithCaseInsensitive(withoutExtension.c_str(), kAssetsFolder))
        return core::string(withoutExtension.c_str() + sizeof(kAssetsFolder) - 1);
    return withoutExtension;
}

void RegisterBuildSettingsClass()
{
    SetClassFactory(TypeRecords::BuildSettings, &ObjectFactoryOf<BuildSettings>, sizeof(BuildSettings));
}
