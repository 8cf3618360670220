#pragma once
// Native code's view of any List`1 instance, by role: the item array, the
// 32-bit count and the version (at 16, 24 and 28 in every instance; callers
// ask for the fields, never for positions). The serializer reads a list's
// items and count and refills it through SetContents, which bumps the
// version so that running enumerations notice.
#include <cstdint>
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Platform/ScriptRuntime/ScriptArray.h"

namespace ListView
{
    // An instance of corlib "System.Collections.Generic.List`1".
    bool IsList(const ScriptClass* klass);

    // The fields of a list class by role; null for a class that is no list.
    const ScriptFieldInfo* GetItemsField(const ScriptClass* listClass);
    const ScriptFieldInfo* GetCountField(const ScriptClass* listClass);
    const ScriptFieldInfo* GetVersionField(const ScriptClass* listClass);

    // For list objects only (IsList of their class).
    Ref<ArrayBase> GetItems(ScriptObject* list);
    int32_t GetCount(ScriptObject* list);
    int32_t GetVersion(ScriptObject* list);
    // Stores the array and count and bumps the version. Refused (logged,
    // false) when items is null or not an array of the list's element class,
    // or count lies outside [0, its length].
    bool SetContents(ScriptObject* list, const Ref<ArrayBase>& items, int32_t count);
}
