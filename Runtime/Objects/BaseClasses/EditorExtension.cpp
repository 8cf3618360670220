/*
 * Passes the memory label on to Object and answers with the class's own type record; the creation
 * mode goes unused.
 */
#include "Runtime/Objects/BaseClasses/EditorExtension.h"
#include "Runtime/Objects/Types/ClassTable.h"

EditorExtension::EditorExtension(MemoryLabel label, ObjectCreationMode)
    : Object(label)
{
}

EditorExtension::~EditorExtension() {}

const TypeRecord* EditorExtension::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* EditorExtension::GetStaticTypeRecord()
{
    return &TypeRecords::EditorExtension;
}
