#pragma once
// The script Collision object of one receiver of a collision message.
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

class Collider;
struct Collision;
struct ControllerHitRecord;

// Built for side A while record.flipped is 0: side B's body and collider,
// the relative velocity negated, contacts as recorded. For side B: side A's
// body and collider, the velocity as recorded, every normal negated and the
// two collider IDs of each contact swapped. The impulse is the record's in
// both; a missing collider gives ID 0. Null without the script classes.
ScriptingObjectPtr BuildScriptCollision(const Collision& record);

// The script ControllerColliderHit of one hit of the controller's move:
// the controller's and the hit collider's script objects, the record's
// point, normal, move direction and length, push false. Null without the
// script class.
ScriptingObjectPtr BuildScriptControllerColliderHit(Collider& controller, const ControllerHitRecord& record);
