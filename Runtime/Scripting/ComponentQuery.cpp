#include "Runtime/Scripting/ComponentQuery.h"

#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"
#include "Platform/ScriptRuntime/Metadata/ScriptReflection.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptClass.h"
#include "Runtime/Mono/MonoBehaviour/MonoBehaviour.h"
#include "Runtime/Mono/MonoScript/MonoScript.h"
#include "Runtime/Mono/NativeTypeClassMaps.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Objects/GameObject/GameObject.h"
#include "Runtime/Objects/Transform/Transform.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Objects/Types/TypeRegistry.h"

namespace
{
    typedef dynamic_array<Tarvo::Component*> ComponentList;

    bool IsExactlyScriptBehaviour(const Tarvo::Component& component)
    {
        return component.GetRuntimeTypeIndex() == TypeRecords::MonoBehaviour.runtimeTypeIndex;
    }

    // The script behaviour of pair's class, or null for any other pair.
    const ScriptClass* BehaviourClassOf(const ComponentPair& pair, uint32_t behaviourIndex)
    {
        if (static_cast<uint32_t>(pair.typeIndex) != behaviourIndex || pair.component == nullptr)
            return nullptr;
        return static_cast<const MonoBehaviour*>(pair.component)->GetScriptClass();
    }

    // The first behaviour of [pair, end) whose class passes the test, the
    // parent walk taken where the display cannot answer.
    [[gnu::noinline]] Tarvo::Component* FindFirstBehaviourWithWalk(const ComponentPair* pair, const ComponentPair* end, const ScriptSubclassTest test)
    {
        const uint32_t behaviourIndex = TypeRecords::MonoBehaviour.runtimeTypeIndex;
        for (; pair != end; ++pair)
            if (const ScriptClass* componentClass = BehaviourClassOf(*pair, behaviourIndex); componentClass != nullptr && test.Matches(componentClass))
                return pair->component;
        return nullptr;
    }

    // Matches for a script class that is no interface, in a loop of its
    // own: GetComponent<T> of a script T tests every component before its
    // match this way, and only script behaviours can match. The test comes
    // by value and nothing is stored through it, so it stays in registers;
    // the loop calls nothing (it hands the rest of the components to the
    // walking loop at the first class the display cannot answer for), so
    // it needs no frame. A searched class the display does not know walks
    // from the start, so the loop tests no depth of its own.
    Tarvo::Component* FindFirstBehaviourOfClass(const GameObject& gameObject, const ScriptSubclassTest test)
    {
        const uint32_t behaviourIndex = TypeRecords::MonoBehaviour.runtimeTypeIndex;
        const ComponentPair* end = gameObject.GetComponentContainer().end();
        const ComponentPair* pair = gameObject.GetComponentContainer().begin();
        if (!test.UsesDisplay())
            return FindFirstBehaviourWithWalk(pair, end, test);
        for (; pair != end; ++pair)
        {
            const ScriptClass* componentClass = BehaviourClassOf(*pair, behaviourIndex);
            if (componentClass == nullptr)
                continue;
            const int answer = test.DisplayAnswer(componentClass);
            if (answer == 1)
                return pair->component;
            if (answer < 0)
                return FindFirstBehaviourWithWalk(pair, end, test);
        }
        return nullptr;
    }

    // The searched class, classified once.
    class ComponentMatcher
    {
    public:
        // klass: not null. nativeType: the engine type that stands for klass,
        // null when none.
        ComponentMatcher(const ScriptClass* klass, const TypeRecord* nativeType)
            : m_Class(klass), m_NativeType(nativeType), m_IsInterface(klass->IsInterface()), m_SubclassTest(klass)
        {
        }

        // The type tests read the pair's type index: a component that is
        // neither of the engine type nor a script behaviour is not touched.
        bool Matches(const ComponentPair& pair) const
        {
            if (m_NativeType != nullptr)
                return static_cast<uint32_t>(pair.typeIndex) - m_NativeType->runtimeTypeIndex < m_NativeType->descendantCount;
            const Tarvo::Component& component = *pair.component;
            const bool script = static_cast<uint32_t>(pair.typeIndex) == TypeRecords::MonoBehaviour.runtimeTypeIndex;
            if (!m_IsInterface)
            {
                // Inline: asked of every component a script class is searched in.
                const ScriptClass* componentClass = script ? static_cast<const MonoBehaviour&>(component).GetScriptClass() : nullptr;
                return componentClass != nullptr && m_SubclassTest.Matches(componentClass);
            }
            const ScriptClass* componentClass = script ? static_cast<const MonoBehaviour&>(component).GetScriptClass()
                                                       : Scripting::ScriptClassOfNativeType(component.GetTypeRecord());
            return Scripting::IsSubclassOf(componentClass, m_Class);
        }

        const TypeRecord* GetNativeType() const { return m_NativeType; }

        // The first match of the GameObject's own components; null when none.
        Tarvo::Component* FindFirst(const GameObject& gameObject) const
        {
            if (m_NativeType == nullptr && !m_IsInterface)
                return FindFirstBehaviourOfClass(gameObject, m_SubclassTest);
            // A copy the loop stores nothing through: its fields stay in
            // registers for every component tested.
            const ComponentMatcher matcher = *this;
            for (const ComponentPair& pair : gameObject.GetComponentContainer())
                if (pair.component != nullptr && matcher.Matches(pair))
                    return pair.component;
            return nullptr;
        }

    private:
        const ScriptClass* m_Class;
        const TypeRecord* m_NativeType;
        bool m_IsInterface;
        ScriptSubclassTest m_SubclassTest;
    };

    class ComponentSearch
    {
    public:
        // found: the list a search for all fills; null for a first-only
        // search, which then makes no list at all.
        ComponentSearch(const ComponentMatcher& matcher, ComponentList* found) : m_Matcher(matcher), m_Found(found)
        {
            if (found != nullptr)
                found->reserve(10);
        }

        // Whether the search is over (first only, and found).
        bool Visit(const GameObject& gameObject)
        {
            // GetComponent's search: kept apart from the list, it allocates
            // nothing.
            if (m_Found == nullptr)
            {
                m_First = m_Matcher.FindFirst(gameObject);
                return m_First != nullptr;
            }
            // Nothing a match test calls changes the list: it is walked in
            // place, pair by pair.
            for (const ComponentPair& pair : gameObject.GetComponentContainer())
                if (pair.component != nullptr && m_Matcher.Matches(pair))
                    m_Found->push_back(pair.component);
            return false;
        }

        // The GameObject itself whatever its activity; below it a child's
        // subtree only when the child is itself active, or with inactive.
        bool VisitDown(const GameObject& gameObject, bool includeInactive)
        {
            if (Visit(gameObject))
                return true;
            const Transform* transform = gameObject.FindTransform();
            if (transform == nullptr)
                return false;
            for (int32_t i = 0; i < transform->GetChildrenCount(); ++i)
            {
                const GameObject* child = transform->GetChild(i)->GetGameObject();
                if (child != nullptr && (includeInactive || child->IsSelfActive()) && VisitDown(*child, includeInactive))
                    return true;
            }
            return false;
        }

        // Each level from the GameObject to the root; inactive levels skipped
        // unless asked for.
        void VisitUp(const GameObject& gameObject, bool includeInactive)
        {
            for (const GameObject* level = &gameObject; level != nullptr;)
            {
                if ((includeInactive || level->IsActive()) && Visit(*level))
                    return;
                const Transform* transform = level->FindTransform();
                const Transform* parent = transform != nullptr ? transform->GetParent() : nullptr;
                level = parent != nullptr ? parent->GetGameObject() : nullptr;
            }
        }

        // A first-only search; null when none matched.
        Tarvo::Component* GetFirst() const { return m_First; }

    private:
        const ComponentMatcher& m_Matcher;
        ComponentList* m_Found;
        Tarvo::Component* m_First = nullptr;
    };

    ScriptingObjectPtr ComponentWrapperOf(Tarvo::Component* component)
    {
        // A found component nearly always has its wrapper already: read
        // inline, the general getter (which makes one) only without.
        if (component != nullptr)
            if (ScriptingObjectPtr live = component->GetScriptingObjectHandle().GetTarget())
                return live;
        return Scripting::GetScriptingWrapper(component);
    }

    ScriptingObjectPtr NewResultArray(const ScriptClass* elementClass, const ComponentList& found)
    {
        Ref<ArrayBase> array = ArrayBase::New(elementClass, static_cast<int64_t>(found.size()));
        for (size_t i = 0; i < found.size(); ++i)
            Scripting::SetArrayObjectElement(ToScriptingObject(array.GetObject()), static_cast<int32_t>(i), ComponentWrapperOf(found[i]));
        return ToScriptingObject(array.GetObject());
    }

    // The list keeps its array when it is long enough; elements past the
    // count keep what they held.
    void RefillList(ScriptObject* list, const ComponentList& found)
    {
        const int32_t count = static_cast<int32_t>(found.size());
        Ref<ArrayBase> items = ListView::GetItems(list);
        if (items.IsNull() || items->GetLength() < count)
            items = ArrayBase::New(ListView::GetItemsField(list->GetClass())->type->elementClass, count);
        for (int32_t i = 0; i < count; ++i)
            Scripting::SetArrayObjectElement(ToScriptingObject(items.GetObject()), i, ComponentWrapperOf(found[i]));
        ListView::SetContents(list, items, count);
    }

    // ClassFromSystemType's class test, with Type's class read out of line.
    [[gnu::noinline]] const ScriptClass* SystemTypeClass() { return Type::StaticClass(); }

    // GetComponentFastPath of a class without an engine type (or of none):
    // the general query's first-only search of this GameObject alone,
    // without its record and list.
    [[gnu::noinline]] ScriptingObjectPtr FindFirstComponentOfScriptClass(GameObject& gameObject, const ScriptClass* klass)
    {
        if (klass == nullptr)
            Scripting::RaiseArgumentException("Type cannot be null.");
        Tarvo::Component* found = klass->IsInterface() ? ComponentMatcher(klass, nullptr).FindFirst(gameObject)
                                                       : FindFirstBehaviourOfClass(gameObject, ScriptSubclassTest(klass));
        return found != nullptr ? ComponentWrapperOf(found) : nullptr;
    }

    // The search with the searched class and its engine type (null when a
    // script class or interface) already known.
    ScriptingObjectPtr FindComponentsOfClass(const ComponentQuery& query, const ScriptClass* klass, const TypeRecord* nativeType)
    {
        const ComponentMatcher matcher(klass, nativeType);
        ComponentList found(kMemTempAlloc);
        ComponentSearch search(matcher, query.firstOnly ? nullptr : &found);
        if (!query.recursive)
            search.Visit(*query.gameObject);
        else if (query.direction == kQueryTowardsParents)
            search.VisitUp(*query.gameObject, query.includeInactive);
        else
            search.VisitDown(*query.gameObject, query.includeInactive);

        if (query.firstOnly)
            return search.GetFirst() != nullptr ? ComponentWrapperOf(search.GetFirst()) : nullptr;
        if (query.resultList == nullptr)
            return NewResultArray(query.elementTypeIsSearchType ? klass : Scripting::ScriptClassOfNativeType(&TypeRecords::Component), found);
        RefillList(ToScriptObject(query.resultList), found);
        return nullptr;
    }
}

namespace Scripting
{
    ScriptingObjectPtr GetComponentsOfType(const ComponentQuery& query)
    {
        const ScriptClass* klass = ClassFromSystemType(query.scriptType);
        if (klass == nullptr)
            RaiseArgumentException("Type cannot be null.");
        return FindComponentsOfClass(query, klass, FindNativeTypeForClass(klass));
    }

    ScriptingObjectPtr GetComponentFastPath(GameObject& gameObject, ScriptingObjectPtr scriptType)
    {
        // The runtime's inline form: every GetComponent<T> asks. The engine
        // class search needs no frame of its own; the script class search
        // (its matcher on the stack) and the first-use set-up of Type's class
        // are kept out of line so that they do not give this path one.
        const ScriptObject* type = ToScriptObject(scriptType);
        const ScriptClass* klass = type != nullptr && type->GetClass() == SystemTypeClass() ? static_cast<const Type*>(type)->GetScriptClass() : nullptr;
        if (const TypeRecord* native = FindNativeTypeForClass(klass))
            return ComponentWrapperOf(gameObject.FindComponentOfType(native));
        return FindFirstComponentOfScriptClass(gameObject, klass);
    }

    ScriptingObjectPtr GetComponentByName(GameObject& gameObject, const char* name)
    {
        const TypeRecord* type = GetTypeRegistry().FindTypeByName(name);
        if (type != nullptr && type->IsDerivedFrom(&TypeRecords::Component))
            return ComponentWrapperOf(gameObject.FindComponentOfType(type));

        const MonoScript* script = FindMonoScriptByFullName(GetKnownMonoScripts(), name);
        const ScriptClass* klass = script != nullptr ? script->GetClass() : nullptr;
        for (int32_t i = gameObject.GetComponentCount() - 1; klass == nullptr && name[0] != '\0' && i >= 0; --i)
        {
            const Tarvo::Component* component = gameObject.GetComponentAt(i);
            if (component != nullptr && IsExactlyScriptBehaviour(*component) && static_cast<const MonoBehaviour*>(component)->GetScriptFullClassName() == name)
                klass = static_cast<const MonoBehaviour*>(component)->GetScriptClass();
        }
        if (klass == nullptr)
            return nullptr;
        for (int32_t i = 0; i < gameObject.GetComponentCount(); ++i)
        {
            Tarvo::Component* component = gameObject.GetComponentAt(i);
            if (component == nullptr || !IsExactlyScriptBehaviour(*component))
                continue;
            const MonoBehaviour* behaviour = static_cast<const MonoBehaviour*>(component);
            if (behaviour->GetInstance() != nullptr && IsSubclassOf(behaviour->GetScriptClass(), klass))
                return behaviour->GetInstance();
        }
        return nullptr;
    }
}
