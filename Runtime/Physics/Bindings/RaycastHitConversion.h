#pragma once
// Hit records on their way to scripts: the collider's native pointer is
// replaced by the collider's script object.
#include <cstdint>
#include <cstddef>
#include "Runtime/Objects/Modules/Physics2DScriptRecords.h"
#include "Runtime/Objects/Modules/RaycastModule.h"

class ScriptObject;

// The hit's m_Collider becomes the collider's script object (null stays
// null). Only for a hit scripts hold on their stack or in a value.
void ConvertRaycastHitCollider(RaycastHit& hit);
// A script RaycastHit array with one element per hit, in list order (an
// empty list gives a zero-length array); each element is written with its
// collider already converted, so no heap element ever holds a native
// pointer. Null only without the RaycastHit script class.
ScriptObject* BuildRaycastHitArray(const RaycastHit* hits, size_t count);

// The same for the 2D hit record.
void FixRaycastHit2DCollider(RaycastHit2D& hit);
ScriptObject* BuildRaycastHit2DArray(const RaycastHit2D* hits, size_t count);
