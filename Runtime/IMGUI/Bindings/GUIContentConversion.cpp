/*
 * Turns a script GUIContent into a native record that no longer depends on script memory. The
 * object's fields are read in place through a struct laid over them, both strings are copied and
 * the image is reduced to its instance id. Each path that returns writes all three members, so
 * nothing of the previous content stays in a reused record.
 */
#include "Runtime/IMGUI/Bindings/GUIContentConversion.h"

#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/IMGUI/Drawing/GUIContentData.h"
#include "Runtime/Mono/ScriptingExceptions.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingWrappers.h"

namespace
{
// The record keeps its own copy: it outlives the call, the script string
// may not.
void CopyScriptText(UTF16String& target, ScriptObject* string)
{
    // Stays empty for a null string, so the assignment below then clears the target.
    UTF16String units(nullptr);
    if (string != nullptr)
    {
        const String& text = *static_cast<const String*>(string);
        units.BorrowUnits(text.GetChars(), text.GetLength());
    }
    // Borrowed units still belong to the script string; this assignment is what makes the copy.
    target.Assign(units);
}
}

GUIContentData& ConvertGUIContent(ScriptObject* content, GUIContentData& record)
{
    if (content == nullptr)
    {
        WarningString("GUIContent is null. Use GUIContent.none.");
        CopyScriptText(record.text, nullptr);
        CopyScriptText(record.tooltip, nullptr);
        record.image = 0;
        return record;
    }
    // With 8-byte pointers this asks for 24 bytes of fields after the header. An object with a
    // single reference has 8 and raises before anything is read past its end.
    if (size_t(content->GetClass()->instanceSize) < sizeof(ScriptObject) + sizeof(ScriptGUIContentFields))
        Scripting::RaiseArgumentException("The content is not a GUIContent: it has no text, image and tooltip fields");
    const ScriptGUIContentFields& fields = *ScriptObjectFirstField<ScriptGUIContentFields>(ToScriptingObject(content));
    CopyScriptText(record.text, fields.text);
    CopyScriptText(record.tooltip, fields.tooltip);
    record.image = Scripting::GetInstanceIDFromObject(ToScriptingObject(fields.image));
    return record;
}
