#pragma once
// The layouts of the script objects physics code fills for scripts: a
// collision report, its contact points and a controller hit. Engine code
// writes the fields through these records (a script object's fields start
// after its two-word header); the script classes check their own layout
// against them.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"

// One element of a collision's contact array (a value of 36 bytes).
struct ScriptContactPoint
{
    Vector3f point;
    Vector3f normal;
    int32_t thisColliderInstanceID;
    int32_t otherColliderInstanceID;
    float separation;
};
static_assert(sizeof(ScriptContactPoint) == 36, "a contact point is 36 bytes");

struct ScriptCollisionRecord
{
    uintptr_t header[2];
    Vector3f impulse;
    Vector3f relativeVelocity;
    ScriptingObjectPtr rigidbody;
    ScriptingObjectPtr collider;
    ScriptingObjectPtr contacts;
};
static_assert(offsetof(ScriptCollisionRecord, impulse) == 16 && offsetof(ScriptCollisionRecord, rigidbody) == 40 &&
    offsetof(ScriptCollisionRecord, contacts) == 56, "fields start after the script object header");

struct ScriptControllerColliderHitRecord
{
    uintptr_t header[2];
    ScriptingObjectPtr controller;
    ScriptingObjectPtr collider;
    Vector3f point;
    Vector3f normal;
    Vector3f moveDirection;
    float moveLength;
    bool push;
};
static_assert(offsetof(ScriptControllerColliderHitRecord, controller) == 16 && offsetof(ScriptControllerColliderHitRecord, point) == 32 &&
    offsetof(ScriptControllerColliderHitRecord, push) == 72, "fields start after the script object header");
