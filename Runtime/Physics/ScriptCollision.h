#pragma once
// The script Collision object of one receiver of a collision message.
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

struct Collision;

// Built for side A while record.flipped is 0: side B's body and collider,
// the relative velocity negated, contacts as recorded. For side B: side A's
// body and collider, the velocity as recorded, every normal negated and the
// two collider IDs of each contact swapped. The impulse is the record's in
// both; a missing collider gives ID 0. Null without the script classes.
ScriptingObjectPtr BuildScriptCollision(const Collision& record);
