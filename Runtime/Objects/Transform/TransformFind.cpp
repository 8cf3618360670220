// Searching the transform tree by name and building path strings.
#include <cstring>
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"

namespace
{
// Find recurses once per path component; a path (or a tree) that needs more
// nesting than this is refused rather than risking the stack.
constexpr int32_t kMaxFindNesting = 2000;
// Depth of the Find calls in progress, shared by every transform. The scope object raises it on
// entry and its destructor lowers it, so each return in Find restores it.
int32_t s_FindNesting = 0;

class FindNestingScope
{
public:
    FindNestingScope() { ++s_FindNesting; }
    ~FindNestingScope() { --s_FindNesting; }
    FindNestingScope(const FindNestingScope&) = delete;
    FindNestingScope& operator=(const FindNestingScope&) = delete;
    bool TooDeep() const { return s_FindNesting > kMaxFindNesting; }
};

// The component is a slice of a longer path and need not end in a null, so the lengths must agree
// before the bytes are compared: "arm" does not match the slice "ar".
bool NameMatches(const char* name, const char* component, size_t length)
{
    return name != nullptr && strlen(name) == length && memcmp(name, component, length) == 0;
}
}

// Resolves the first component here and hands the rest to the next transform. onlyActive filters
// just that first component, since the recursive calls pass false.
Transform* Transform::Find(const char* path, bool onlyActive)
{
    const FindNestingScope scope;
    if (scope.TooDeep() || path == nullptr)
        return nullptr;
    // Also ends paths with a trailing slash: "arm/" reaches arm with an empty rest and returns it.
    if (path[0] == '\0')
        return this;
    if (path[0] == '.' && path[1] == '.' && (path[2] == '\0' || path[2] == '/'))
    {
        if (path[2] == '\0' || m_Father == nullptr)
            return m_Father;
        // Skips "../", so "../a" goes on with "a" in the father.
        return m_Father->Find(path + 3, false);
    }
    if (path[0] == '/')
        return FindAbsolute(path);

    const char* separator = strchr(path, '/');
    // For "arm/hand" the separator is at offset 3, so the name compared is the 3 bytes "arm".
    const size_t length = separator != nullptr ? static_cast<size_t>(separator - path) : strlen(path);
    for (int32_t i = 0; i < GetChildrenCount(); ++i)
    {
        Transform* child = m_Children[i];
        if (child == nullptr || (onlyActive && !child->IsActive()) || !NameMatches(child->GetName(), path, length))
            continue;
        if (separator == nullptr)
            return child;
        // A failed branch does not end the search, as a later sibling may have the same name and
        // hold the rest of the path.
        if (Transform* found = child->Find(separator + 1, false))
            return found;
    }
    return nullptr;
}

Transform* Transform::FindAbsolute(const char* path)
{
    if (path == nullptr)
        return nullptr;
    const bool fromRoot = path[0] == '/';
    const char* rest = fromRoot ? path + 1 : path;
    if (rest[0] == '\0')
        return nullptr;

    dynamic_array<GameObject*> candidates(kMemTempAlloc);
    GameObject::FindAllActive(candidates);
    for (GameObject* candidate : candidates)
    {
        GameObject& gameObject = *candidate;
        const char* name = gameObject.GetName();
        const size_t length = name != nullptr ? strlen(name) : 0;
        // Tests whether the path starts with the whole object name, so a name that itself contains
        // a slash can match: "a/b" matches "a/b/c" and leaves "/c".
        if (strncmp(rest, name != nullptr ? name : "", length) != 0)
            continue;
        Transform* transform = gameObject.FindTransform();
        if (transform == nullptr || (fromRoot && transform->m_Father != nullptr))
            continue;
        const char* remainder = rest + length;
        if (remainder[0] == '/')
            ++remainder;
        if (remainder[0] == '\0')
            return transform;
        if (Transform* found = transform->Find(remainder, true))
            return found;
    }
    return nullptr;
}

core::string Transform::GetPath(const Transform* top) const
{
    dynamic_array<const Transform*> chain(kMemTempAlloc);
    chain.reserve(32);
    // Collects from this transform upwards and leaves top out. A top that is null or not an
    // ancestor gives the path from the root.
    for (const Transform* t = this; t != nullptr && t != top; t = t->m_Father)
        chain.push_back(t);
    core::string path;
    path.reserve(512);
    // Runs backwards to put the highest ancestor first. Index 0 is this transform, which gets no
    // slash after it. With top equal to this, the chain and the path are empty.
    for (size_t i = chain.size(); i-- > 0;)
    {
        const char* name = chain[i]->GetName();
        path.append(name, strlen(name));
        if (i != 0)
            path.append("/", 1);
    }
    return path;
}
