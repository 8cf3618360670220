#pragma once
// The resources built into the player: a fixed table that names each object
// of the default-resources file by name and class together with its local
// file ID, and hands the objects out. Rows carry their instance IDs from the
// moment they are registered; nothing loads until a row is asked for.
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/Objects/Modules/BuiltinResources.h"

struct BuiltinResource
{
    // Not owned: the table's own text.
    const char* name;
    const TypeRecord* type;
    int64_t fileID;
    int32_t instanceID;
};

// The path the persistent manager knows the default-resources file by; it
// matches path names without regard to ASCII case, so this reaches the file
// the start-up maps "library/tarvo default resources" to.
constexpr const char* kDefaultResourcesPath = "Library/tarvo default resources";

class BuiltinResourceManager : public IBuiltinResourceManager
{
public:
    // An empty table, no path, access not allowed.
    BuiltinResourceManager();

    // Sets the path, allows access, registers every row of the table, then
    // sorts the rows by name (byte order) and class ID.
    void InitializeResources();
    // Appends the row with the instance ID of (path, file ID); the object is
    // not loaded.
    void RegisterResource(int64_t fileID, const char* name, const TypeRecord& type);

    // The row's object, loaded when needed, when its class is exactly type
    // and it is of that type. Before access is allowed every name but
    // "Soft.psd" gives null silently; every other miss logs "The resource "
    // + name + " could not be loaded from the resource file!".
    Object* GetResource(const TypeRecord* type, const char* name) override;
    int32_t GetResourceInstanceID(const TypeRecord* type, const char* name) const override;
    // Destroys the rows' objects that are in memory (the others are not
    // loaded) and empties the table; access stays as it was.
    void DestroyAllResources() override;

    const dynamic_array<BuiltinResource>& GetResources() const { return m_Resources; }
    bool IsAccessAllowed() const { return m_AccessAllowed; }

private:
    // The row of exactly (name, type); null when none.
    const BuiltinResource* FindResource(const TypeRecord* type, const char* name) const;

    dynamic_array<BuiltinResource> m_Resources;
    core::string m_ResourcePath;
    bool m_AccessAllowed;
};

// Adds the process start-up callback that creates the process-wide manager
// and installs it as the object model's (GetBuiltinResourceManager), and the
// cleanup callback that removes and frees it.
void RegisterBuiltinResourceManagerCallbacks();
// Graphics start-up: builds the process-wide manager's table.
void InitializeBuiltinResources();
