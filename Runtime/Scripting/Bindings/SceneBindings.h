#pragma once
// The native side of the script Scene and SceneManager internal calls: a
// scene's build index, the active scene and scene loads, over the runtime
// scene manager. A scene crosses as its int32 handle; 0 is no scene.

// Registers them; the start-up registration lists call it.
void RegisterSceneBindings();
