#pragma once
// The seam to the player's manager of the resources built into the player.
// Until the player installs it there are no built-in resources.
class Object;
struct TypeRecord;

class IBuiltinResourceManager
{
public:
    virtual ~IBuiltinResourceManager() = default;

    // The built-in resource of the type and name, or null (the manager logs
    // the miss itself).
    virtual Object* GetResource(const TypeRecord* type, const char* name) = 0;
};

// Null until the player installs its manager.
IBuiltinResourceManager* GetBuiltinResourceManager();
// Installs (or, with null, removes) the manager; main thread.
void SetBuiltinResourceManager(IBuiltinResourceManager* manager);
