#pragma once
// The seam to the player's manager of the resources built into the player.
// Until the player installs it there are no built-in resources.
#include <cstdint>

class Object;
struct TypeRecord;

class IBuiltinResourceManager
{
public:
    virtual ~IBuiltinResourceManager() = default;

    // The built-in resource of the type and name, or null (the manager logs
    // the miss itself).
    virtual Object* GetResource(const TypeRecord* type, const char* name) = 0;
    // The instance ID the resource has, without loading it or logging; 0
    // when there is no such resource.
    virtual int32_t GetResourceInstanceID(const TypeRecord* type, const char* name) const
    {
        (void)type;
        (void)name;
        return 0;
    }
    // Graphics shut-down: destroys the resources in memory and forgets all.
    virtual void DestroyAllResources() {}
};

// Null until the player installs its manager.
IBuiltinResourceManager* GetBuiltinResourceManager();
// Installs (or, with null, removes) the manager; main thread.
void SetBuiltinResourceManager(IBuiltinResourceManager* manager);
