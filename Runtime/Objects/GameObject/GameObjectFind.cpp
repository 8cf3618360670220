// Finding an active GameObject by a path of names.
#include <cstring>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

// Tries the active GameObjects in the order FindAllActive lists them. A name that begins the path
// uses up its part, and the Transform looks up the rest among its descendants. The first hit wins;
// a failed one only moves the walk on.
GameObject* GameObject::Find(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const bool rootsOnly = path[0] == '/';
    if (rootsOnly)
        ++path;
    if (path[0] == '\0')
        return nullptr;
    dynamic_array<GameObject*> active(kMemTempAlloc);
    FindAllActive(active);
    for (GameObject* gameObject : active)
    {
        const char* name = gameObject->GetName();
        const size_t length = strlen(name);
        if (strncmp(path, name, length) != 0)
            continue;
        Transform* transform = gameObject->FindTransform();
        // Without a Transform a GameObject can't be shown to be a root, so it is passed over as
        // well.
        if (rootsOnly && (transform == nullptr || transform->GetParent() != nullptr))
            continue;
        const char* rest = path + length;
        // For "Gun/Barrel" and the name "Gun" the length is 3, so "/Barrel" is left and becomes
        // "Barrel".
        if (rest[0] == '/')
            ++rest;
        if (rest[0] == '\0')
        {
            if (gameObject->IsActive())
                return gameObject;
            continue;
        }
        if (transform == nullptr)
            continue;
        if (Transform* found = transform->Find(rest, true))
            return found->GetGameObject();
    }
    return nullptr;
}
