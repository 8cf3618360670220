/*
 * Keeps one heap-allocated cursor record, made by the first SetDefaultCursor call and freed by the
 * registered clean-up step.
 */
#include "Runtime/Player/Input/Cursor.h"

#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Objects/BaseClasses/Object.h"

static CursorRecord* s_Cursor = nullptr;

const CursorRecord* GetCursorRecord()
{
    return s_Cursor;
}

void SetDefaultCursor(Object* texture, const Vector2f& hotspot)
{
    // A first call with a null texture still makes the record, with its default values.
    if (s_Cursor == nullptr)
        s_Cursor = NewWithLabel<CursorRecord>(kMemInput);
    if (texture == nullptr)
        return;
    CursorInfo cursor;
    cursor.textureInstanceID = texture->GetInstanceID();
    cursor.hotspot = hotspot;
    s_Cursor->defaultCursor = cursor;
    s_Cursor->currentCursor = cursor;
    s_Cursor->changed = true;
}

static void CleanupCursorRecord(void*)
{
    DeleteWithLabel(s_Cursor, kMemInput);
    // Back to null so that a later SetDefaultCursor makes a fresh record.
    s_Cursor = nullptr;
}

void RegisterCursorRecordCallbacks()
{
    AddInitAndCleanupCallbacks(nullptr, &CleanupCursorRecord);
}
