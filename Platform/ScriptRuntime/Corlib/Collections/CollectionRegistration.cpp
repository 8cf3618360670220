#include "Platform/ScriptRuntime/Corlib/Collections/CollectionRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Collections/Comparers.h"
#include "Platform/ScriptRuntime/Corlib/Collections/HashSet.h"
#include "Platform/ScriptRuntime/Corlib/Collections/NonGenericCollections.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Queue.h"
#include "Platform/ScriptRuntime/Corlib/Collections/Stack.h"
#include "Platform/ScriptRuntime/Corlib/Enumerators/CoroutineRegistration.h"

namespace
{
    using Object = Ref<ScriptObject>;

    void RegisterInterfaces(ScriptRegistration& r)
    {
        r.Class<IEnumerator>("System.Collections", "IEnumerator")
            .Method<&IEnumerator::MoveNext>("MoveNext")
            .Method<&IEnumerator::get_Current>("get_Current")
            .Method<&IEnumerator::Reset>("Reset");
        r.Class<IEnumerable>("System.Collections", "IEnumerable").Method<&IEnumerable::GetEnumerator>("GetEnumerator");
        r.Class<IDisposable>("System", "IDisposable").Method<&IDisposable::Dispose>("Dispose");
        r.Class<ICollection>("System.Collections", "ICollection").Method<&ICollection::get_Count>("get_Count");
        r.Class<IList>("System.Collections", "IList")
            .Method<&IList::get_Item>("get_Item")
            .Method<&IList::set_Item>("set_Item")
            .Method<&IList::Add>("Add")
            .Method<&IList::Contains>("Contains")
            .Method<&IList::IndexOf>("IndexOf")
            .Method<&IList::Insert>("Insert")
            .Method<&IList::Remove>("Remove")
            .Method<&IList::RemoveAt>("RemoveAt")
            .Method<&IList::Clear>("Clear");
        r.Class<IDictionary>("System.Collections", "IDictionary")
            .Method<&IDictionary::get_Item>("get_Item")
            .Method<&IDictionary::set_Item>("set_Item")
            .Method<&IDictionary::Add>("Add")
            .Method<&IDictionary::Contains>("Contains")
            .Method<&IDictionary::Remove>("Remove")
            .Method<&IDictionary::Clear>("Clear");
        r.Class<IDictionaryEnumerator>("System.Collections", "IDictionaryEnumerator")
            .Method<&IDictionaryEnumerator::get_Key>("get_Key")
            .Method<&IDictionaryEnumerator::get_Value>("get_Value");
        r.GenericDefinition("System.Collections.Generic", "IEnumerable", 1, kTypeInterface | kTypeAbstract, &Generic::IEnumerable<Object>::StaticClass);
        r.GenericDefinition("System.Collections.Generic", "IEnumerator", 1, kTypeInterface | kTypeAbstract, &Generic::IEnumerator<Object>::StaticClass);
        r.GenericDefinition("System.Collections.Generic", "IComparer", 1, kTypeInterface | kTypeAbstract, &IComparer<Object>::StaticClass);
        r.GenericDefinition("System.Collections.Generic", "IEqualityComparer", 1, kTypeInterface | kTypeAbstract,
            &IEqualityComparer<Object>::StaticClass);
    }

    void RegisterGenericCollections(ScriptRegistration& r)
    {
        r.GenericDefinition("System.Collections.Generic", "List", 1, kTypeSerializable, &List<Object>::StaticClass);
        r.GenericDefinition("System.Collections.Generic", "Dictionary", 2, kTypeSerializable, &Dictionary<Object, Object>::StaticClass);
        r.GenericDefinition("System.Collections.Generic", "HashSet", 1, kTypeSerializable, &HashSet<Object>::StaticClass);
        r.GenericDefinition("System.Collections.Generic", "Stack", 1, kTypeSerializable, &Stack<Object>::StaticClass);
        r.GenericDefinition("System.Collections.Generic", "Queue", 1, kTypeSerializable, &Queue<Object>::StaticClass);
        r.GenericDefinition("System.Collections.Generic", "KeyValuePair", 2, kTypeSerializable, &KeyValuePair<Object, Object>::StaticClass);
        r.GenericDefinition("System.Collections.Generic", "Enumerator", 1, kTypeSealed);
        r.GenericDefinition("System.Collections.Generic", "EqualityComparer", 1, kTypeAbstract, &EqualityComparer<Object>::StaticClass);
    }

    void RegisterObjectCollections(ScriptRegistration& r)
    {
        r.Class<ArrayList>("System.Collections", "ArrayList")
            .Serializable()
            .NotSerialized(ArrayList::kListMember)
            .Method<&ArrayList::get_Count>("get_Count")
            .Method<&ArrayList::get_Item>("get_Item")
            .Method<&ArrayList::set_Item>("set_Item")
            .Method<&ArrayList::Add>("Add")
            .Method<&ArrayList::Contains>("Contains")
            .Method<&ArrayList::IndexOf>("IndexOf")
            .Method<&ArrayList::Insert>("Insert")
            .Method<&ArrayList::Remove>("Remove")
            .Method<&ArrayList::RemoveAt>("RemoveAt")
            .Method<&ArrayList::Clear>("Clear")
            .Method<&ArrayList::GetEnumerator>("GetEnumerator");
        r.Class<Hashtable>("System.Collections", "Hashtable")
            .Serializable()
            .NotSerialized(Hashtable::kTableMember)
            .Method<&Hashtable::get_Count>("get_Count")
            .Method<&Hashtable::get_Item>("get_Item")
            .Method<&Hashtable::set_Item>("set_Item")
            .Method<&Hashtable::Add>("Add")
            .Method<&Hashtable::Contains>("Contains")
            .Method<&Hashtable::Remove>("Remove")
            .Method<&Hashtable::Clear>("Clear")
            .Method<&Hashtable::GetEnumerator>("GetEnumerator");
        r.Class<HashtableEnumerator>("System.Collections", "HashtableEnumerator")
            .Method<&HashtableEnumerator::MoveNext>("MoveNext")
            .Method<&HashtableEnumerator::get_Current>("get_Current")
            .Method<&HashtableEnumerator::Reset>("Reset")
            .Method<&HashtableEnumerator::get_Key>("get_Key")
            .Method<&HashtableEnumerator::get_Value>("get_Value");
        r.Class<StringComparer>("System", "StringComparer")
            .Method<&StringComparer::get_Ordinal>("get_Ordinal")
            .Method<&StringComparer::get_OrdinalIgnoreCase>("get_OrdinalIgnoreCase")
            .Method<&StringComparer::Compare>("Compare")
            .Method<&StringComparer::Equals>("Equals")
            .Method<&StringComparer::GetHashCode>("GetHashCode");
    }
}

void RegisterCollectionScriptClasses(ScriptRegistration& r)
{
    r.Class<KeyNotFoundException>("System.Collections.Generic", "KeyNotFoundException");
    r.Class<NotSupportedException>("System", "NotSupportedException");
    RegisterInterfaces(r);
    RegisterGenericCollections(r);
    RegisterObjectCollections(r);
    RegisterCoroutineScriptClasses(r);
}
