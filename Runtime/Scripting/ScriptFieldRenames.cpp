/*
 * Walks every class of every script image and enters one rename for each pair of field and former
 * name, so a field with two former names gives two entries.
 */
#include "Runtime/Scripting/ScriptFieldRenames.h"

#include "Platform/ScriptRuntime/Metadata/ScriptImage.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Runtime/Mono/ScriptingMetadataOperations.h"
#include "Runtime/Mono/ScriptingThinOperations.h"
#include "Runtime/Serialization/SafeReader/FieldRenames.h"

void RegisterScriptFieldRenames()
{
    // One buffer serves all classes, and it is emptied for each so that only that class's fields
    // are entered under its name.
    dynamic_array<const ScriptFieldInfo*> fields(kMemTempAlloc);
    for (const ScriptImage* image : ScriptImages::GetAll())
        for (const ScriptClass* klass : image->GetClasses())
        {
            fields.clear();
            Scripting::CollectFields(klass, fields);
            // The key is the class name without its namespace, so classes of the same name in
            // different namespaces share their entries.
            for (const ScriptFieldInfo* field : fields)
                for (const char* formerName : field->formerNames)
                    RegisterFieldRename(Scripting::GetClassName(klass), formerName, Scripting::GetFieldName(field));
        }
}
