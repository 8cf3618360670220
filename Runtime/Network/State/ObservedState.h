#pragma once
// The value sequence of each component a view can observe: a rigid body
// (through the physics module), a transform, a legacy animation (through
// the animation module's network provider) and a script behaviour. Without
// the module a row needs, it packs and applies nothing.
class DeltaStatePacker;
class Object;
namespace TarvoEngine { struct NetworkMessageInfo; }

// The observed object's values through the packer, written from it or read
// back into it; false for a type no row covers. A script gets the message
// info with its stream.
bool SerializeObservedState(Object& observed, DeltaStatePacker& packer, const TarvoEngine::NetworkMessageInfo& info);
