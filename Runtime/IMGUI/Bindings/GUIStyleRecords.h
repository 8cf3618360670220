#pragma once
// The native records behind the style wrappers: their first field.
#include <cstdint>
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingExceptions.h"

template<class Record>
Record*& GUIRecordField(ScriptObject* self)
{
    return *ScriptObjectFirstField<Record*>(ToScriptingObject(self));
}

// The wrapper's record; raises "GetRef" for a null wrapper or record.
template<class Record>
Record& GUIRecord(ScriptObject* self)
{
    Record* record = self != nullptr ? GUIRecordField<Record>(self) : nullptr;
    if (record == nullptr)
        Scripting::RaiseNullException("GetRef");
    return *record;
}

struct GUIStyle;

// The drawing and measuring calls pass the style record itself; raises
// "GetRef" for null.
inline GUIStyle& GUIStyleAt(intptr_t pointer)
{
    GUIStyle* style = reinterpret_cast<GUIStyle*>(pointer);
    if (style == nullptr)
        Scripting::RaiseNullException("GetRef");
    return *style;
}
