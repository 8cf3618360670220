#pragma once
// The cursor record kept beside the input manager: the default cursor the
// player settings name and the current one. Created on first use; nothing in
// this system draws a cursor from it yet.
#include <cstdint>
#include "Runtime/Core/Math/Vector2.h"

class Object;

struct CursorInfo
{
    int32_t mode = 0;
    int32_t textureInstanceID = 0;
    Vector2f hotspot;
};

struct CursorRecord
{
    CursorInfo defaultCursor;
    CursorInfo currentCursor;
    bool changed = false;
};

// Null until the first SetDefaultCursor.
const CursorRecord* GetCursorRecord();
// With a texture, makes it (mode 0, the hotspot) the default and the current
// cursor and marks the cursor changed; null changes nothing.
void SetDefaultCursor(Object* texture, const Vector2f& hotspot);
// Registers the shut-down step that frees the record.
void RegisterCursorRecordCallbacks();
