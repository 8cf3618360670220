#pragma once
// The native side of the script CullingGroup's internal calls: freeing the
// native culling group behind a script object, at Dispose or, with the
// error, from its finalizer.

// How the native culling groups' module frees one of its groups. None is
// installed until that module exists; until then no script culling group
// holds a native group.
typedef void (*CullingGroupDestroyFunction)(void* group);
void SetCullingGroupDestroyFunction(CullingGroupDestroyFunction destroy);

// Registers them; the start-up registration lists call it.
void RegisterCullingGroupBindings();
