#pragma once
// What the player does after a scene replaced the world: the modules' scene
// callbacks, render-state and log-once resets, a full script collection,
// the physics manager's awake, the after-scene-load delayed calls and the
// quality level re-applied. Modules not present are skipped.
void PlayerSceneLoaded();
