/*
 * Reads and refills a list object through its class's field metadata: each accessor finds a field
 * by script name, then reaches the value by adding the field's offset to the object's address. The
 * lookups answer null for a class that is no list, but the object accessors use the field without
 * a null check, so callers must test IsList first. SetContents is the one writer, and it checks
 * everything before its first store.
 */
#include "Platform/ScriptRuntime/Corlib/Collections/ListView.h"

#include "Platform/ScriptRuntime/Corlib/Collections/CollectionIteration.h"
#include "Platform/ScriptRuntime/Metadata/ScriptGenerics.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
    const ScriptFieldInfo* FindRole(const ScriptClass* listClass, const char* name)
    {
        // The class test comes first, so another class that happens to have a field called "_size"
        // still gets null.
        return ListView::IsList(listClass) ? ScriptLookup::FindField(listClass, name) : nullptr;
    }

    template<class V>
    V& FieldOf(ScriptObject* list, const ScriptFieldInfo* field)
    {
        return *reinterpret_cast<V*>(reinterpret_cast<char*>(list) + field->offset);
    }
}

namespace ListView
{
    bool IsList(const ScriptClass* klass)
    {
        // Looked up once, on the first call; after that the test is a pointer comparison of
        // generic definitions, which holds for any element class.
        static const ScriptClass* const s_Definition =
            ScriptGenerics::FindOrCreateDefinition(kCorlibImageName, "System.Collections.Generic", "List", 1);
        const ScriptClassMetadata* metadata = GetMetadata(klass);
        return metadata != nullptr && metadata->kind == kScriptKindGenericInstance && metadata->genericDefinition == s_Definition;
    }

    const ScriptFieldInfo* GetItemsField(const ScriptClass* listClass) { return FindRole(listClass, "_items"); }
    const ScriptFieldInfo* GetCountField(const ScriptClass* listClass) { return FindRole(listClass, "_size"); }
    const ScriptFieldInfo* GetVersionField(const ScriptClass* listClass) { return FindRole(listClass, "_version"); }

    Ref<ArrayBase> GetItems(ScriptObject* list)
    {
        return Ref<ArrayBase>::FromObject(FieldOf<ScriptObject*>(list, GetItemsField(list->GetClass())));
    }

    int32_t GetCount(ScriptObject* list) { return FieldOf<int32_t>(list, GetCountField(list->GetClass())); }
    int32_t GetVersion(ScriptObject* list) { return FieldOf<int32_t>(list, GetVersionField(list->GetClass())); }

    bool SetContents(ScriptObject* list, const Ref<ArrayBase>& items, int32_t count)
    {
        const ScriptClass* listClass = list->GetClass();
        const ScriptFieldInfo* itemsField = GetItemsField(listClass);
        const char* refusal = nullptr;
        // The null test must come first, since the next two tests read through items. With an
        // array of length 4, counts 0 to 4 pass and 5 is refused.
        if (items.IsNull())
            refusal = "no item array";
        else if (items.GetObject()->GetClass() != itemsField->type)
            refusal = "an item array of another element class";
        else if (count < 0 || count > items->GetLength())
            refusal = "a count outside the item array";
        if (refusal != nullptr)
        {
            ErrorString(Format("Cannot refill %s: %s", ScriptLookup::GetTypeName(listClass).c_str(), refusal).c_str());
            return false;
        }
        // The array is stored, not copied, so the list shares it with the caller. Slots from count
        // on are left as they are.
        FieldOf<ScriptObject*>(list, itemsField) = items.GetObject();
        FieldOf<int32_t>(list, GetCountField(listClass)) = count;
        BumpCollectionVersion(FieldOf<int32_t>(list, GetVersionField(listClass)));
        return true;
    }
}
