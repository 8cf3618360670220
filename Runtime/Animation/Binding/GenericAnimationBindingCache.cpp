/*
 * Hashes curve names into bindings, resolves a binding to an address or a custom handler on a game
 * object, and reads and writes values through the result. CreateGenericBinding needs no object;
 * BindCurve and BindPPtrCurve later take its output with a target transform and fill a BoundCurve,
 * looking at the custom binding number before the class. Native classes and scripts share one
 * table lookup and differ in the base address the entry's offset is added to. Tables are built on
 * the first bind that needs them. The free accessors work from the BoundCurve and do not consult
 * the cache.
 */
#include "Runtime/Animation/Binding/GenericAnimationBindingCache.h"

#include "Runtime/Animation/Motus/Names/BuiltinBindingNames.h"
#include "Runtime/Core/Callbacks/GlobalCallbacks.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

namespace
{
GenericAnimationBindingCache* s_BindingCache = nullptr;

uint32_t HashText(const core::string& text)
{
    return CRCDone(CRCFeed(CRCBegin(), text.c_str(), text.size()));
}

// The comparisons are strict, so 0.001f itself is off, -0.002f is on, and a NaN is off because
// both comparisons fail.
bool IsOn(float value)
{
    return value < -0.001f || value > 0.001f;
}

// The script component of the game object running the binding's script.
MonoBehaviour* FindScriptComponent(GameObject& gameObject, const GenericBinding& binding)
{
    const int32_t script = binding.script.GetInstanceID();
    for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        MonoBehaviour* behaviour = dynamic_cast<MonoBehaviour*>(gameObject.GetComponentAt(i));
        if (behaviour != nullptr && behaviour->GetScriptInstanceID() == script)
            return behaviour;
    }
    return nullptr;
}

// Script components share the MonoBehaviour class ID, so that ID cannot pick one and the script's
// instance ID decides. Other classes go through the type registry; an ID it does not find gives
// null.
Object* FindBoundComponent(GameObject& gameObject, const GenericBinding& binding)
{
    if (binding.typeID == TypeRecords::MonoBehaviour.classID)
        return FindScriptComponent(gameObject, binding);
    const TypeRecord* type = GetTypeRegistry().FindTypeByClassID(binding.typeID);
    return type != nullptr ? gameObject.FindComponentOfType(type) : nullptr;
}

// Binding through a table: float curves reach float and bool fields,
// object-reference curves reference fields.
Object* BindThroughTable(const AnimationBindingTable& table, const GenericBinding& binding, Object& component, uint8_t* base,
    BoundCurve& bound)
{
    const AnimationBindingEntry* entry = FindAnimationBindingEntry(table, binding.attribute);
    if (entry == nullptr)
        return nullptr;
    // A float curve may drive a bool field but not a reference, and a reference curve may not
    // drive a number. The checks come before the first write to bound, so a refused curve stays as
    // the caller cleared it.
    const bool fits = binding.isPPtrCurve ? entry->kind == kBindPPtr : (entry->kind == kBindFloat || entry->kind == kBindBool);
    if (!fits)
        return nullptr;
    bound.targetObject = &component;
    bound.targetPtr = base + entry->offset;
    bound.bindType = entry->kind;
    bound.referencedType = entry->referencedType;
    return &component;
}
}

GenericAnimationBindingCache::GenericAnimationBindingCache()
    : m_Registrations(kMemDynamicArray)
    , m_CustomBindings(kMemDynamicArray)
    , m_ClassTables(kMemDynamicArray)
    , m_ScriptTables(kMemDynamicArray)
    , m_ActiveFlagID(HashText("m_IsActive"))
{
    m_CustomBindings.resize_initialized(kCustomBindingSlotCount, nullptr);
    m_ClassTables.resize_initialized(GetTypeRegistry().GetTypeTable().count, nullptr);
}

// Frees the tables but not the registered custom bindings, which the cache merely points to.
GenericAnimationBindingCache::~GenericAnimationBindingCache()
{
    for (AnimationBindingTable* table : m_ClassTables)
        DestroyAnimationBindingTable(table);
    ReleaseScriptTables();
}

// Registering a number again replaces its binding, while the earlier registration stays in the
// list and from then on leads to the new one.
void GenericAnimationBindingCache::RegisterAnimationBinding(const TypeRecord& type, int32_t customBindingType, IAnimationBinding* binding)
{
    if (customBindingType <= 0 || customBindingType >= kCustomBindingSlotCount)
    {
        ErrorString(FormatStringTemp("RegisterAnimationBinding: binding number %d of class '%s' is outside 1 to %d", customBindingType,
            type.className, kCustomBindingSlotCount - 1).c_str());
        return;
    }
    m_Registrations.push_back(Registration{ &type, customBindingType });
    m_CustomBindings[customBindingType] = binding;
}

IAnimationBinding* GenericAnimationBindingCache::GetCustomBinding(int32_t customBindingType) const
{
    return customBindingType > 0 && customBindingType < kCustomBindingSlotCount ? m_CustomBindings[customBindingType] : nullptr;
}

GenericBinding GenericAnimationBindingCache::CreateGenericBinding(const core::string& path, const TypeRecord* type, int32_t scriptInstanceID,
    const core::string& attribute, bool pptrCurve) const
{
    GenericBinding binding;
    binding.path = HashText(path);
    binding.attribute = HashText(attribute);
    binding.script = PPtr<Object>(scriptInstanceID);
    binding.typeID = type != nullptr ? type->classID : -1;
    binding.isPPtrCurve = pptrCurve;
    if (type == &TypeRecords::Animator && !pptrCurve)
    {
        // For a built-in channel the slot replaces the hash: "RootT.x" becomes attribute 7 with
        // customType 8. A name with no slot, such as "Speed", keeps its hash and goes on to the
        // registrations below.
        const int32_t slot = motus::FindBuiltinBindingSlot(binding.attribute);
        if (slot >= 0)
        {
            binding.attribute = uint32_t(slot);
            binding.customType = kBindAnimatorChannel;
            return binding;
        }
    }
    if (type == nullptr)
        return binding;
    // Registration order decides: the first binding that accepts the attribute wins. Derived
    // classes match too, so a binding registered for Renderer serves SpriteRenderer.
    for (const Registration& registration : m_Registrations)
    {
        if (!type->IsDerivedFrom(registration.type))
            continue;
        const IAnimationBinding* custom = m_CustomBindings[registration.customBindingType];
        // GenerateBinding may overwrite the attribute with a value of its own, so the number must
        // be stored along with it; the bind step would otherwise look that value up as a name
        // hash.
        if (custom != nullptr && custom->GenerateBinding(attribute, pptrCurve, binding))
        {
            binding.customType = uint8_t(registration.customBindingType);
            break;
        }
    }
    return binding;
}

Object* GenericAnimationBindingCache::BindCustom(const GenericBinding& binding, Transform& target, BoundCurve& bound) const
{
    const IAnimationBinding* custom = GetCustomBinding(binding.customType);
    GameObject* gameObject = target.GetGameObject();
    Object* component = custom != nullptr && gameObject != nullptr ? FindBoundComponent(*gameObject, binding) : nullptr;
    if (component == nullptr)
        return nullptr;
    // Bindings whose entries depend on the object say which one it is;
    // the others know the value by the binding alone.
    uint32_t index = binding.attribute;
    // Either answer is enough: an entry found on this object, or a value type known from the
    // binding alone. The curve is refused when both are null.
    if (custom->BindCurve(*component, binding, index) == nullptr && custom->GetBindingType(binding) == nullptr)
        return nullptr;
    bound.targetObject = component;
    bound.propertyIndex = index;
    bound.bindType = binding.customType;
    bound.customBinding = custom;
    return component;
}

Object* GenericAnimationBindingCache::BindScript(const GenericBinding& binding, Transform& target, BoundCurve& bound, bool pptrCurve)
{
    GameObject* gameObject = target.GetGameObject();
    MonoBehaviour* behaviour = gameObject != nullptr ? FindScriptComponent(*gameObject, binding) : nullptr;
    ScriptingObjectPtr instance = behaviour != nullptr ? behaviour->GetInstance() : nullptr;
    const ScriptClass* klass = behaviour != nullptr ? behaviour->GetScriptClass() : nullptr;
    if (instance == nullptr || klass == nullptr)
        return nullptr;
    const AnimationBindingTable* table = nullptr;
    // A table is added only when this search finds none, so a class has at most one. A failed
    // build is not stored, and the next bind tries again.
    for (const AnimationBindingTable* candidate : m_ScriptTables)
        if (candidate->scriptClass == klass)
            table = candidate;
    if (table == nullptr)
    {
        AnimationBindingTable* built = BuildAnimationBindingTable(*behaviour, klass);
        if (built == nullptr)
            return nullptr;
        m_ScriptTables.push_back(built);
        table = built;
    }
    // The entry point's choice overrides the binding's own flag, so a reference curve passed to
    // BindCurve is refused by the table check.
    GenericBinding asked = binding;
    asked.isPPtrCurve = pptrCurve;
    return BindThroughTable(*table, asked, *behaviour, reinterpret_cast<uint8_t*>(instance), bound);
}

// Indexed by the type of the component itself, not the class named in the binding, so the offsets
// belong to the object they are applied to. A failed build leaves null and is tried again on the
// next call.
const AnimationBindingTable* GenericAnimationBindingCache::ClassTable(Object& component)
{
    const uint32_t index = component.GetTypeRecord()->runtimeTypeIndex;
    if (index >= m_ClassTables.size())
        m_ClassTables.resize_initialized(index + 1, nullptr);
    if (m_ClassTables[index] == nullptr)
        m_ClassTables[index] = BuildAnimationBindingTable(component, nullptr);
    return m_ClassTables[index];
}

Object* GenericAnimationBindingCache::BindCurve(const GenericBinding& binding, Transform& target, BoundCurve& bound)
{
    // Cleared first, so that a refused curve ends unbound even if the caller reuses the record.
    bound = BoundCurve{ nullptr };
    // Animator channels carry number 8 and end here too: with nothing registered under 8 they give
    // null and are not bound to any field.
    if (binding.customType != 0)
        return BindCustom(binding, target, bound);
    GameObject* gameObject = target.GetGameObject();
    if (gameObject == nullptr)
        return nullptr;
    if (binding.typeID == TypeRecords::GameObject.classID)
    {
        // The root's activity belongs to whoever owns the animator.
        if (binding.attribute != m_ActiveFlagID || binding.path == 0)
            return nullptr;
        bound.targetObject = gameObject;
        bound.bindType = kBindGameObjectActive;
        return gameObject;
    }
    if (binding.typeID == TypeRecords::Animator.classID)
    {
        // The value stays in the animator's own values.
        Object* animator = gameObject->FindComponentOfType(&TypeRecords::Animator);
        // The kind stays unbound, so the accessors read 0 and write nothing; a non-null return
        // still tells the caller that an animator is there.
        bound.targetObject = animator;
        return animator;
    }
    if (binding.typeID == TypeRecords::MonoBehaviour.classID)
        return BindScript(binding, target, bound, false);
    Object* component = FindBoundComponent(*gameObject, binding);
    const AnimationBindingTable* table = component != nullptr ? ClassTable(*component) : nullptr;
    if (table == nullptr)
        return nullptr;
    GenericBinding asked = binding;
    asked.isPPtrCurve = false;
    return BindThroughTable(*table, asked, *component, reinterpret_cast<uint8_t*>(component), bound);
}

// Native reference fields are not looked up in the class tables: without a custom binding, a
// reference curve on a native class gives null.
Object* GenericAnimationBindingCache::BindPPtrCurve(const GenericBinding& binding, Transform& target, BoundCurve& bound)
{
    bound = BoundCurve{ nullptr };
    if (binding.customType != 0)
        return BindCustom(binding, target, bound);
    if (binding.typeID == TypeRecords::MonoBehaviour.classID)
        return BindScript(binding, target, bound, true);
    return nullptr;
}

// Runs before the script domain unloads and from the destructor. The list is emptied with the
// tables, so a later bind builds a new table rather than matching a freed one.
void GenericAnimationBindingCache::ReleaseScriptTables()
{
    for (AnimationBindingTable* table : m_ScriptTables)
        DestroyAnimationBindingTable(table);
    m_ScriptTables.clear_dealloc();
}

GenericAnimationBindingCache* GetGenericAnimationBindingCache()
{
    return s_BindingCache;
}

namespace
{
void ReleaseBindingCacheScriptTables()
{
    if (s_BindingCache != nullptr)
        s_BindingCache->ReleaseScriptTables();
}
}

void CreateGenericAnimationBindingCache()
{
    if (s_BindingCache != nullptr)
        return;
    s_BindingCache = NewWithLabel<GenericAnimationBindingCache>(kMemAnimation);
    GetGlobalCallbacks().beforeScriptDomainUnload.Register(&ReleaseBindingCacheScriptTables);
}

void DestroyGenericAnimationBindingCache()
{
    if (s_BindingCache == nullptr)
        return;
    // Unregistered before the cache goes, so that the callback does not outlive it and a later
    // create can register it again.
    GetGlobalCallbacks().beforeScriptDomainUnload.Unregister(&ReleaseBindingCacheScriptTables);
    DeleteWithLabel(s_BindingCache, kMemAnimation);
    s_BindingCache = nullptr;
}

float GetBoundCurveFloatValue(const BoundCurve& bound)
{
    switch (bound.bindType)
    {
        case kUnbound:
            return 0.0f;
        case kBindFloat:
            return *static_cast<const float*>(bound.targetPtr);
        case kBindBool:
            return *static_cast<const uint8_t*>(bound.targetPtr) != 0 ? 1.0f : 0.0f;
        case kBindGameObjectActive:
            return static_cast<GameObject*>(bound.targetObject)->IsSelfActive() ? 1.0f : 0.0f;
        default:
            return bound.customBinding != nullptr ? bound.customBinding->GetFloatValue(bound) : 0.0f;
    }
}

bool SetBoundCurveFloatValue(const BoundCurve& bound, float value)
{
    switch (bound.bindType)
    {
        case kUnbound:
            return false;
        case kBindFloat:
        {
            float& field = *static_cast<float*>(bound.targetPtr);
            // Exact comparison, taken before the store overwrites the old value; the smallest
            // difference counts as a change, and writing a NaN counts each time.
            const bool changed = field != value;
            field = value;
            return changed;
        }
        case kBindBool:
        {
            uint8_t& field = *static_cast<uint8_t*>(bound.targetPtr);
            const uint8_t on = IsOn(value) ? 1 : 0;
            const bool changed = field != on;
            field = on;
            return changed;
        }
        case kBindGameObjectActive:
        {
            GameObject& gameObject = *static_cast<GameObject*>(bound.targetObject);
            if (IsOn(value))
                gameObject.Activate();
            else
                gameObject.Deactivate(kNormalDeactivate);
            return false;
        }
        default:
            if (bound.customBinding != nullptr)
                bound.customBinding->SetFloatValue(bound, value);
            return false;
    }
}

int32_t GetBoundCurvePPtrValue(const BoundCurve& bound)
{
    if (bound.bindType == kBindPPtr)
        return Scripting::GetInstanceIDFromObject(*static_cast<ScriptingObjectPtr*>(bound.targetPtr));
    if (bound.bindType == kUnbound || bound.customBinding == nullptr)
        return 0;
    return bound.customBinding->GetPPtrValue(bound);
}

bool SetBoundCurvePPtrValue(const BoundCurve& bound, int32_t instanceID)
{
    if (bound.bindType == kBindPPtr)
    {
        ScriptingObjectPtr& field = *static_cast<ScriptingObjectPtr*>(bound.targetPtr);
        ScriptingObjectPtr wrapper = Scripting::GetScriptingWrapperForInstanceID(instanceID);
        // A key naming an object of another class must not put it in the field.
        Object* object = Scripting::GetWrapperNativePtr(wrapper);
        // A null object skips the class check, and so does a field without a referencedType. A
        // refused key still writes: it clears the field, and reports a change if the field held
        // something.
        if (object != nullptr && bound.referencedType != nullptr && !object->GetTypeRecord()->IsDerivedFrom(bound.referencedType))
            wrapper = nullptr;
        const bool changed = field != wrapper;
        field = wrapper;
        return changed;
    }
    if (bound.bindType != kUnbound && bound.customBinding != nullptr)
        bound.customBinding->SetPPtrValue(bound, instanceID);
    return false;
}

bool IsAnimatorMuscleBinding(const GenericBinding& binding)
{
    // Both parts are needed: number 8 lies within the range other classes may register, and an
    // animator curve with no channel slot keeps the Animator class ID.
    return binding.typeID == TypeRecords::Animator.classID && binding.customType == kBindAnimatorChannel;
}
