#pragma once
// GameObjects made by code: live, named, awoken and (normally) active before
// their components are added by class name. Main thread only.
#include <cstdint>
#include <initializer_list>

class GameObject;

// A new active GameObject with the components of the classes, in order;
// failures are logged and the rest is still added. Null only when no
// GameObject could be made.
GameObject* CreateGameObject(const char* name, std::initializer_list<const char*> classNames);
// The same with the hide flags set first, and activated only when asked.
GameObject* CreateGameObjectWithHideFlags(const char* name, bool activate, uint32_t hideFlags, std::initializer_list<const char*> classNames);
// A GameObject with a Transform, named "New Game Object" when name is null.
GameObject* ScriptCreateGameObject(const char* name);
