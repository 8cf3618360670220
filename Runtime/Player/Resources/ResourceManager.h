#pragma once
// ResourceManager (class 147, manager slot 12): every object the build
// placed under a resource path, and for each such object the objects it
// depends on. Loaded with the other global managers and only read
// afterwards; the script load by path finds its candidates through
// GetPathRange and loads what they need through PreloadDependencies.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Managers/GameManager.h"
#include "Runtime/Serialization/Transfer/SerializeMacros.h"

enum : int32_t { kResourceManagerSlot = 12 };

struct ResourceManager_Dependency
{
    typedef std::vector<PPtr<Object>, stl_allocator<PPtr<Object>, kMemResource> > Dependencies;

    PPtr<Object> m_Object;
    Dependencies m_Dependencies;

    static const char* GetTypeString() { return "ResourceManager_Dependency"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

class ResourceManager : public GlobalGameManager
{
public:
    // Unsigned bytes over the common length; on a tie the shorter first.
    struct PathLess
    {
        bool operator()(const core::string& a, const core::string& b) const;
    };
    // Entries of one key keep the order in which they were inserted.
    typedef std::multimap<core::string, PPtr<Object>, PathLess, stl_allocator<std::pair<const core::string, PPtr<Object> >, kMemResource> > Container;
    typedef Container::const_iterator iterator;
    typedef std::pair<iterator, iterator> range;
    typedef std::vector<ResourceManager_Dependency, stl_allocator<ResourceManager_Dependency, kMemResource> > DependencyContainer;

    ResourceManager(MemoryLabel label, ObjectCreationMode mode);

    const TypeRecord* GetTypeRecord() const override;
    static const TypeRecord* GetStaticTypeRecord();
    // The unused-asset scan does not look for references here: an object
    // reachable only by path may be unloaded and loads again on request.
    bool ShouldIgnoreInUnusedAssetScan() const override { return true; }

    // The entries whose key equals the path with its ASCII letters A-Z
    // lower-cased; no other byte changes.
    range GetPathRange(const core::string& path) const;
    // Loads, synchronously, everything the object depends on directly or
    // transitively: first every script among them, then the rest, each
    // before its own dependencies. The object itself is not loaded; a
    // dependency that cannot be resolved is skipped, its record still
    // visited.
    void PreloadDependencies(int32_t instanceID) const;

    const Container& GetContainer() const { return m_Container; }
    const DependencyContainer& GetDependentAssets() const { return m_DependentAssets; }
    // Builders and tests fill the manager before it is written.
    void AddPath(const core::string& path, PPtr<Object> object);
    void AddDependency(const ResourceManager_Dependency& dependency);

    // Version 1: m_Container ("map" of "pair"), m_DependentAssets. Every
    // read replaces both and sorts the records by their object's instance ID.
    DECLARE_OBJECT_SERIALIZE()

private:
    template<class TransferFunction>
    void TransferContainer(TransferFunction& transfer);
    // The first record of the object; null when it has none.
    const ResourceManager_Dependency* FindRecord(int32_t instanceID) const;

    DependencyContainer m_DependentAssets;
    Container m_Container;
};

// The manager of slot 12; null before the global managers are loaded.
ResourceManager* GetResourceManager();

// Attaches the class's factory; the object model's start-up calls it.
void RegisterResourceManagerClass();
