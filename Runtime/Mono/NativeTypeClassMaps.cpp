/*
 * Pairs engine types with script classes by name and answers lookups in both directions. Build
 * fills an array indexed by runtime type, in which a type without a class of its own inherits its
 * nearest base's, and a hash table from class to type that holds exact pairs. Answers of the
 * second map are also kept in the class's metadata, marked with the stamp of the maps that gave
 * them, so a rebuild outdates them without visiting any class. The free functions at the end go
 * through the scripting manager's maps, except NativeTypeOfScriptClass, which walks the class's
 * parents and asks the type registry directly.
 */
#include "Runtime/Mono/NativeTypeClassMaps.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include "Platform/ScriptRuntime/CoreClasses.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptAllocation.h"
#include "Runtime/Mono/MonoManager.h"
#include "Runtime/Mono/ScriptClassLookup.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Objects/BaseClasses/Object.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

namespace
{
    const ScriptClass* ScriptObjectClass() { return Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "Object"); }

    // The engine class of the type's own name, when it is a script Object.
    const ScriptClass* MatchingClass(const TypeRecord* type, const ScriptClass* objectClass)
    {
        const ScriptClass* klass = Scripting::FindEngineClassByName(type->className);
        return klass != nullptr && Scripting::IsSubclassOf(klass, objectClass) ? klass : nullptr;
    }

    // True for a class under either script base, MonoBehaviour or ScriptableObject. A base that
    // isn't found counts as no match, so with both absent the answer is false for every class.
    bool InBehaviourFamily(const ScriptClass* klass)
    {
        const ScriptClass* behaviour = Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "MonoBehaviour");
        const ScriptClass* scriptable = Scripting::FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "ScriptableObject");
        return (behaviour != nullptr && Scripting::IsSubclassOf(klass, behaviour)) || (scriptable != nullptr && Scripting::IsSubclassOf(klass, scriptable));
    }
}

namespace
{
    // The counter starts at 0 and the old value plus one is returned, so the first stamp is 1.
    // Relaxed order is enough because the stamp only has to be unique; it publishes no other data.
    uint64_t NewMapsStamp()
    {
        static std::atomic<uint64_t> s_LastStamp{ 0 };
        return s_LastStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    }
}

NativeTypeClassMaps::NativeTypeClassMaps() : m_ClassOfType(kMemScriptManager), m_TypeOfClass(kMemScriptManager), m_Stamp(NewMapsStamp()) {}

// Drops a pair with either side null, so Build can pass lookup results straight in. This also
// keeps null classes out of the table, where null marks an empty slot.
void NativeTypeClassMaps::AddPair(const ScriptClass* klass, const TypeRecord* type)
{
    if (klass != nullptr && type != nullptr)
        m_TypeOfClass.push_back(ClassTypePair{ klass, type });
}

void NativeTypeClassMaps::Build()
{
    const TypeRegistry& registry = GetTypeRegistry();
    const RuntimeTypeTable& table = registry.GetTypeTable();
    m_ClassOfType.clear();
    // Each index starts as null, and types outside the Object hierarchy stay so, since the loop
    // below visits only derived types.
    m_ClassOfType.resize_initialized(table.count, nullptr);
    m_TypeOfClass.clear();
    const ScriptClass* objectClass = ScriptObjectClass();
    if (objectClass == nullptr)
        return;
    const TypeRecord* objectType = Object::GetStaticTypeRecord();
    dynamic_array<const TypeRecord*> types(kMemTempAlloc);
    registry.FindAllDerivedTypes(objectType, types, false);
    for (const TypeRecord* type : types)
    {
        const ScriptClass* own = MatchingClass(type, objectClass);
        const ScriptClass* found = own;
        // Climbs only while the type has no class yet, and stops at the edge of the Object
        // hierarchy. If type C has no class but its base B does, C's index gets B's class.
        for (const TypeRecord* base = type->base; found == nullptr && base != nullptr && base->IsDerivedFrom(objectType); base = base->base)
            found = MatchingClass(base, objectClass);
        if (type->runtimeTypeIndex < m_ClassOfType.size())
            m_ClassOfType[type->runtimeTypeIndex] = found;
        // Only the type's own class is paired, not an inherited one; otherwise a base's class
        // could lead back to one of its derived types.
        AddPair(own, type);
    }
    // These names are paired outside the loop, in the class-to-type direction only; their entries
    // in m_ClassOfType are not touched here.
    AddPair(Scripting::FindEngineClassByName("Collision"), registry.FindTypeByName("Collision"));
    AddPair(Scripting::FindEngineClassByName("Collision2D"), registry.FindTypeByName("Collision2D"));
    AddPair(GetPrimitiveClass<bool>(), registry.FindTypeByName("bool"));
    AddPair(GetPrimitiveClass<int32_t>(), registry.FindTypeByName("int"));
    AddPair(GetPrimitiveClass<float>(), registry.FindTypeByName("float"));
    // Sorting brings pairs of one class together, and stability keeps them in the order they were
    // added, so the earliest wins below. std::less gives a total order even for pointers to
    // unrelated objects.
    std::stable_sort(m_TypeOfClass.begin(), m_TypeOfClass.end(),
        [](const ClassTypePair& a, const ClassTypePair& b) { return std::less<const ScriptClass*>()(a.klass, b.klass); });
    // Compacts in place: kept counts the pairs retained so far and never passes i. Classes A, A, B
    // become A, B with kept = 2, and A keeps its first type.
    size_t kept = 0;
    for (size_t i = 0; i < m_TypeOfClass.size(); ++i)
        if (kept == 0 || m_TypeOfClass[kept - 1].klass != m_TypeOfClass[i].klass)
            m_TypeOfClass[kept++] = m_TypeOfClass[i];
    m_TypeOfClass.resize_uninitialized(kept);
    HashTypeOfClass();
    // A new stamp makes answers kept from the previous build stop matching, so each class is
    // looked up again on its next query.
    m_Stamp = NewMapsStamp();
}

// The mask works only for a power-of-two table size, and an empty table has no valid slot. With 16
// slots, bits 32 to 35 of the product choose the slot.
size_t NativeTypeClassMaps::SlotOfClass(const ScriptClass* klass) const
{
    // Classes are at least 16-byte aligned; the multiply spreads the rest.
    const uint64_t bits = static_cast<uint64_t>(reinterpret_cast<uintptr_t>(klass) >> 4) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(bits >> 32) & (m_TypeOfClass.size() - 1);
}

void NativeTypeClassMaps::HashTypeOfClass()
{
    // The pairs are copied out first because the table is built in the same array that holds them.
    dynamic_array<ClassTypePair> pairs(kMemTempAlloc);
    pairs.reserve(m_TypeOfClass.size());
    for (const ClassTypePair& pair : m_TypeOfClass)
        pairs.push_back(pair);
    // Doubles until at least half the slots are free: 8 pairs fit in 16 slots, 10 pairs need 32.
    // With no pairs there are still 16 empty slots, so a search ends at once.
    size_t slots = 16;
    while (slots < 2 * pairs.size())
        slots *= 2;
    m_TypeOfClass.clear();
    // The array must have its final size before the first SlotOfClass call, which takes its mask
    // from that size.
    m_TypeOfClass.resize_initialized(slots, ClassTypePair{ nullptr, nullptr });
    for (const ClassTypePair& pair : pairs)
    {
        size_t slot = SlotOfClass(pair.klass);
        // Steps past taken slots and wraps from the last to slot 0. Free slots remain throughout,
        // so the loop ends.
        while (m_TypeOfClass[slot].klass != nullptr)
            slot = (slot + 1) & (slots - 1);
        m_TypeOfClass[slot] = pair;
    }
}

const ScriptClass* NativeTypeClassMaps::ClassOfType(const TypeRecord* type) const
{
    return type != nullptr && type->runtimeTypeIndex < m_ClassOfType.size() ? m_ClassOfType[type->runtimeTypeIndex] : nullptr;
}

const TypeRecord* NativeTypeClassMaps::TypeOfClass(const ScriptClass* klass) const
{
    // Every typed component query asks: a registered class keeps the answer
    // of these maps, read with two loads (the look-up is out of line so that
    // this read needs no frame).
    const ScriptClassMetadata* metadata = GetMetadata(klass);
    // The acquire load pairs with the release store of the stamp: a reader that sees this stamp
    // also sees the type written before it, so the second load can be relaxed.
    if (metadata != nullptr && metadata->engineTypeStamp.load(std::memory_order_acquire) == m_Stamp)
        return metadata->engineType.load(std::memory_order_relaxed);
    return LookUpAndKeepTypeOfClass(klass);
}

const TypeRecord* NativeTypeClassMaps::LookUpAndKeepTypeOfClass(const ScriptClass* klass) const
{
    const TypeRecord* type = LookUpTypeOfClass(klass);
    if (const ScriptClassMetadata* metadata = GetMetadata(klass))
    {
        // The type goes in before the stamp that vouches for it; in the other order a reader could
        // accept the stamp with an older type. Null is kept too, so a class without an engine type
        // is not probed again.
        metadata->engineType.store(type, std::memory_order_relaxed);
        metadata->engineTypeStamp.store(m_Stamp, std::memory_order_release);
    }
    return type;
}

const TypeRecord* NativeTypeClassMaps::LookUpTypeOfClass(const ScriptClass* klass) const
{
    // Before a build has filled the table its size is 0, and the mask size - 1 would wrap round to
    // the largest value.
    if (klass == nullptr || m_TypeOfClass.empty())
        return nullptr;
    // Needs no bound: at least half the slots are empty, and reaching one proves the class absent,
    // as insertion would have used it.
    for (size_t slot = SlotOfClass(klass);; slot = (slot + 1) & (m_TypeOfClass.size() - 1))
    {
        const ClassTypePair& pair = m_TypeOfClass[slot];
        if (pair.klass == klass)
            return pair.type;
        if (pair.klass == nullptr)
            return nullptr;
    }
}

namespace Scripting
{
    const ScriptClass* ScriptClassOfNativeType(const TypeRecord* type)
    {
        const MonoManager* manager = GetMonoManagerPtr();
        return manager != nullptr ? manager->GetNativeTypeClassMaps().ClassOfType(type) : nullptr;
    }

    const TypeRecord* FindNativeTypeForClass(const ScriptClass* klass)
    {
        // The manager read in place: every typed component query asks.
        const MonoManager* manager = static_cast<const MonoManager*>(GetGlobalManager(kScriptManagerSlot));
        return manager != nullptr ? manager->GetNativeTypeClassMaps().TypeOfClass(klass) : nullptr;
    }

    const TypeRecord* NativeTypeOfScriptClass(const ScriptClass* klass)
    {
        const ScriptClass* objectClass = ScriptObjectClass();
        const TypeRecord* nativeBehaviour = GetTypeRegistry().FindTypeByName("MonoBehaviour");
        // Goes from the class towards its bases and stops on leaving the script Object hierarchy.
        // A name without an engine type, or with one of the wrong family, moves on to the parent.
        for (; klass != nullptr && objectClass != nullptr && IsSubclassOf(klass, objectClass); klass = klass->parent)
        {
            const bool scriptable = strcmp(klass->name, "ScriptableObject") == 0 && strcmp(klass->nameSpace, "TarvoEngine") == 0;
            const TypeRecord* type = GetTypeRegistry().FindTypeByName(scriptable ? "MonoBehaviour" : klass->name);
            if (type == nullptr)
                continue;
            const bool nativeIsBehaviour = nativeBehaviour != nullptr && type->IsDerivedFrom(nativeBehaviour);
            // Names alone can coincide: a script behaviour that shares its name with an engine
            // type outside the MonoBehaviour family is refused here, and the search goes on with
            // its parent.
            if (nativeIsBehaviour == InBehaviourFamily(klass))
                return type;
        }
        return nullptr;
    }
}
