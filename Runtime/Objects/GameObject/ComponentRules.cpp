/*
 * Turns three constant tables of class rules into sets that can be looked up by class. An init
 * callback creates the empty containers, the first query after the types are numbered fills them,
 * and a cleanup callback destroys them. Requirement and conflict rows are spread over derived
 * classes during the fill, so a query is a single map lookup with no walk up the bases. The list
 * of classes allowed more than once is kept exact and not spread. All queries share one static
 * pointer, which is null outside the containers' lifetime.
 */
#include "Runtime/Objects/GameObject/ComponentRules.h"
#include <map>
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

namespace
{
typedef std::map<const TypeRecord*, ComponentClassSet, std::less<const TypeRecord*>,
    stl_allocator<std::pair<const TypeRecord* const, ComponentClassSet>, kMemUtility> > ComponentClassMap;

struct ComponentRuleTables
{
    ComponentClassMap requiredComponents;
    ComponentClassMap conflictingComponents;
    ComponentClassSet multipleComponentsAllowed;
    // Separates created from filled, since the containers exist before the type table can be
    // relied on.
    bool filled = false;
};

ComponentRuleTables* s_Tables = nullptr;

// A directed pair: the second class goes into the first one's set, and nothing is recorded the
// other way.
struct ClassPair
{
    const TypeRecord* first;
    const TypeRecord* second;
};

// The rows whose classes this system registers; {component, required}.
const ClassPair kRequirements[] = {
    { &TypeRecords::Camera, &TypeRecords::Transform },
    { &TypeRecords::MeshFilter, &TypeRecords::Transform },
    { &TypeRecords::SkinnedMeshRenderer, &TypeRecords::Transform },
    { &TypeRecords::Renderer, &TypeRecords::Transform },
    { &TypeRecords::TrailRenderer, &TypeRecords::Transform },
    { &TypeRecords::LineRenderer, &TypeRecords::Transform },
    { &TypeRecords::MeshRenderer, &TypeRecords::Transform },
    { &TypeRecords::GUIElement, &TypeRecords::Transform },
    { &TypeRecords::GUITexture, &TypeRecords::Transform },
    { &TypeRecords::Light, &TypeRecords::Transform },
    { &TypeRecords::SpriteRenderer, &TypeRecords::Transform },
    { &TypeRecords::ParticleSystem, &TypeRecords::Transform },
    { &TypeRecords::ParticleSystemRenderer, &TypeRecords::Transform },
    { &TypeRecords::Rigidbody, &TypeRecords::Transform },
    { &TypeRecords::Collider, &TypeRecords::Transform },
    { &TypeRecords::BoxCollider, &TypeRecords::Transform },
    { &TypeRecords::SphereCollider, &TypeRecords::Transform },
    { &TypeRecords::MeshCollider, &TypeRecords::Transform },
    { &TypeRecords::CapsuleCollider, &TypeRecords::Transform },
    { &TypeRecords::CharacterController, &TypeRecords::Transform },
    { &TypeRecords::Rigidbody2D, &TypeRecords::Transform },
    { &TypeRecords::Collider2D, &TypeRecords::Transform },
    { &TypeRecords::BoxCollider2D, &TypeRecords::Transform },
    { &TypeRecords::AudioListener, &TypeRecords::Transform },
    { &TypeRecords::AudioSource, &TypeRecords::Transform },
    { &TypeRecords::TextMesh, &TypeRecords::Transform },
    { &TypeRecords::EllipsoidParticleEmitter, &TypeRecords::Transform },
    { &TypeRecords::ParticleAnimator, &TypeRecords::Transform },
    { &TypeRecords::ParticleRenderer, &TypeRecords::Transform },
    { &TypeRecords::FlareLayer, &TypeRecords::Camera },
    { &TypeRecords::GUILayer, &TypeRecords::Camera },
    { &TypeRecords::TextMesh, &TypeRecords::MeshRenderer },
    { &TypeRecords::Canvas, &TypeRecords::RectTransform },
};

// {class, the class it may not share a GameObject with}, in table order.
const ClassPair kConflicts[] = {
    { &TypeRecords::MeshFilter, &TypeRecords::TextMesh },
    { &TypeRecords::TextMesh, &TypeRecords::MeshFilter },
    { &TypeRecords::MeshFilter, &TypeRecords::SpriteRenderer },
    { &TypeRecords::MeshRenderer, &TypeRecords::SpriteRenderer },
    { &TypeRecords::SpriteRenderer, &TypeRecords::MeshFilter },
    { &TypeRecords::SpriteRenderer, &TypeRecords::MeshRenderer },
    { &TypeRecords::Rigidbody, &TypeRecords::Rigidbody2D },
    { &TypeRecords::Rigidbody, &TypeRecords::Collider2D },
    { &TypeRecords::Collider, &TypeRecords::Rigidbody2D },
    { &TypeRecords::Collider, &TypeRecords::Collider2D },
    { &TypeRecords::Rigidbody2D, &TypeRecords::Rigidbody },
    { &TypeRecords::Rigidbody2D, &TypeRecords::Collider },
    { &TypeRecords::Collider2D, &TypeRecords::Rigidbody },
    { &TypeRecords::Collider2D, &TypeRecords::Collider },
};

// A class derived from a listed one gains nothing from it and needs its own entry to be allowed
// twice.
const TypeRecord* const kMultipleAllowed[] = {
    &TypeRecords::AudioSource,
    &TypeRecords::MonoBehaviour,
    &TypeRecords::BoxCollider,
    &TypeRecords::SphereCollider,
    &TypeRecords::CapsuleCollider,
    &TypeRecords::MeshCollider,
    &TypeRecords::BoxCollider2D,
};

// A record has the undefined index until the type table numbers it, so this serves both to ask
// whether the table is built and whether one class is part of it.
bool IsRegistered(const TypeRecord* type)
{
    return type->runtimeTypeIndex != kUndefinedRuntimeTypeIndex;
}

// Adds the pair's second class to the set of the first class and of every
// class derived from it (abstract ones included); the walk starts with the
// first class itself.
void InsertForClassAndDescendants(ComponentClassMap& map, const ClassPair& pair)
{
    // A row naming an unregistered class is skipped whole, so the sets hold registered classes
    // only.
    if (!IsRegistered(pair.first) || !IsRegistered(pair.second))
        return;
    dynamic_array<const TypeRecord*> derived(kMemTempAlloc);
    GetTypeRegistry().FindAllDerivedTypes(pair.first, derived, false);
    // Overlapping rows do no harm, because a set keeps one copy. BoxCollider gets Transform from
    // its own row and from Collider's, and ends with one entry.
    for (const TypeRecord* type : derived)
        map[type].insert(pair.second);
}

void CreateComponentRuleTables(void*)
{
    s_Tables = NewWithLabel<ComponentRuleTables>(kMemUtility);
}

void DestroyComponentRuleTables(void*)
{
    // References returned by earlier queries end here with the containers. The null pointer makes
    // later queries give the empty set.
    DeleteWithLabel(s_Tables, kMemUtility);
    s_Tables = nullptr;
}

// The member pointer picks which of the two maps to read, so both queries share the same handling
// of null and lifetime.
const ComponentClassSet& FindOrCreateSet(ComponentClassMap ComponentRuleTables::*map, const TypeRecord* type)
{
    // Static, so the reference returned for the empty case outlives the call.
    static const ComponentClassSet kNoClasses;
    EnsureComponentRuleTables();
    if (s_Tables == nullptr || type == nullptr)
        return kNoClasses;
    // Indexing creates an empty set for a class without rows, so a query can write to the map. The
    // reference stays valid when other classes are added later.
    return (s_Tables->*map)[type];
}
}

void RegisterComponentRuleCallbacks()
{
    AddInitAndCleanupCallbacks(&CreateComponentRuleTables, &DestroyComponentRuleTables);
}

void EnsureComponentRuleTables()
{
    // Derivation needs the numbered type table; before it is built there is
    // nothing to fill from.
    if (s_Tables == nullptr || s_Tables->filled || !IsRegistered(&TypeRecords::Component))
        return;
    s_Tables->filled = true;
    // A query made before the type table was built may have left empty sets behind, and these are
    // dropped before the fill. A reference taken that early does not survive it.
    s_Tables->requiredComponents.clear();
    s_Tables->conflictingComponents.clear();
    s_Tables->multipleComponentsAllowed.clear();
    for (const ClassPair& row : kRequirements)
        InsertForClassAndDescendants(s_Tables->requiredComponents, row);
    for (const ClassPair& row : kConflicts)
        InsertForClassAndDescendants(s_Tables->conflictingComponents, row);
    for (const TypeRecord* type : kMultipleAllowed)
        if (IsRegistered(type))
            s_Tables->multipleComponentsAllowed.insert(type);
}

const ComponentClassSet& GetRequiredComponents(const TypeRecord* type)
{
    return FindOrCreateSet(&ComponentRuleTables::requiredComponents, type);
}

const ComponentClassSet& GetConflictingComponents(const TypeRecord* type)
{
    return FindOrCreateSet(&ComponentRuleTables::conflictingComponents, type);
}

bool IsMultipleComponentAllowed(const TypeRecord* type)
{
    EnsureComponentRuleTables();
    // Null gives false, because no null is ever inserted.
    return s_Tables != nullptr && s_Tables->multipleComponentsAllowed.count(type) != 0;
}
