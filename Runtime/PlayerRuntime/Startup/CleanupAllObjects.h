#pragma once
// Destroys every engine object in passes: scene hierarchies first (guarded),
// then script behaviours are told, then plain objects, objects kept across
// the scene passes, the global managers from the last slot down, and last of
// all the player settings with whatever else is left. From the plain passes
// on the instance-ID lock is held, so no loading thread makes objects.
void CleanupAllObjects();
