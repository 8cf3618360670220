#pragma once
// BuildSettings: what the built player is: the scenes in build order with
// their serialized file names, build-wide rendering and input switches, the
// graphics APIs, the type and script hashes that asset bundles are checked
// against, and the engine version that wrote it. Read once at start-up;
// data older than 5.0.0a1 ends the process.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Core/Utilities/GUID.h"
#include "Runtime/Core/Utilities/Hash128.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

enum : int32_t { kBuildSettingsSlot = 10 };

struct RuntimeClassHash
{
    // Null for class ID -1.
    const TypeRecord* type;
    Hash128 hash;
};

struct ScriptHash
{
    Hash128 key;
    Hash128 value;

    // Stored as "pair" of "first" and "second".
    static const char* GetTypeString() { return "pair"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class BuildSettings : public GlobalGameManager
{
public:
    typedef std::vector<core::string, stl_allocator<core::string, kMemDynamicArray> > Strings;

    BuildSettings(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();

    // Names the level file of every scene.
    void AwakeAfterLoad(AwakeFromLoadMode mode) override;

    // A copy of the scene path; "" for an index out of range.
    core::string GetScenePathAt(int32_t index) const;
    // The build index of a scene by file name, full path or short path
    // (ASCII case ignored); -1 when none matches.
    int32_t GetSceneIndex(const core::string& name) const;
    // The stored hash; zero when there is none.
    Hash128 GetRuntimeClassHash(const TypeRecord* type) const;
    Hash128 GetScriptHash(const Hash128& key) const;

    int32_t GetSceneCount() const { return int32_t(scenes.size()); }
    // "level%d" of every scene.
    const Strings& GetLevelNames() const { return m_LevelNames; }

    // Version 2.
    DECLARE_OBJECT_SERIALIZE()

    Strings scenes;
    Strings preloadedPlugins;
    Strings enabledVRDevices;
    Strings buildTags;
    GUID buildGUID;
    bool isEmbedded;
    bool hasShadows;
    bool hasSoftShadows;
    bool hasLocalLightShadows;
    bool enableDynamicBatching;
    bool isDebugBuild;
    bool usesOnMouseEvents;
    bool hasClusterRendering;
    // The engine version that wrote the settings.
    core::string m_Version;
    // Written empty, never read by the player, never logged.
    core::string m_AuthToken;
    // Sorted by class record (then hash) after reading.
    dynamic_array<RuntimeClassHash> runtimeClassHashes;
    // Lookups assume the writer sorted them by key.
    dynamic_array<ScriptHash> scriptHashes;
    dynamic_array<int32_t> m_GraphicsAPIs;

private:
    template<class TransferFunction>
    void TransferRuntimeClassHashes(TransferFunction& transfer);

    // Stored and read, not used by the player.
    uint8_t m_Reserved[6];
    Strings m_LevelNames;
};

// The manager of slot 10; null before the global settings are loaded.
BuildSettings* GetBuildSettingsPtr();
BuildSettings& GetBuildSettings();

// "Assets/" in front unless the path starts with that folder (ASCII case
// ignored), ".tarvo" behind unless it ends with it.
core::string GetFullScenePath(const core::string& path);
// Without the extension and, when present, without the leading "Assets/".
core::string GetShortScenePath(const core::string& path);

// Attaches the class's factory; the player's class registration calls it.
void RegisterBuildSettingsClass();
