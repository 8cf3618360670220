#pragma once
// The local player's friends and the players behind a list of identifiers.
// Each list reaches scripts as a clear with its size, one record per
// player, then each photo as it arrives, all by direct delivery; the
// request's queued completion follows its own last photo. Each request
// counts its own photos, so overlapping requests complete independently.
#include "Runtime/Mono/ScriptingObjects.h"

// The callback object is held until its completion has been delivered.
void LoadFriends(ScriptingObjectPtr callback);
// The identifiers of a script string array (null: none).
void LoadUsers(ScriptingObjectPtr identifiers, ScriptingObjectPtr callback);
