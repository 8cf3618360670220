#pragma once
// The operations of the math value types, added to their registrations in
// the engine image's value-type registration (a class registers once).
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

namespace TarvoEngine
{
    struct Vector2;
    struct Vector3;
    struct Vector4;
    struct Quaternion;
    struct Matrix4x4;
}

void RegisterVector2Members(ScriptClassBuilder<TarvoEngine::Vector2>& b);
void RegisterVector3Members(ScriptClassBuilder<TarvoEngine::Vector3>& b);
void RegisterVector4Members(ScriptClassBuilder<TarvoEngine::Vector4>& b);
void RegisterQuaternionMembers(ScriptClassBuilder<TarvoEngine::Quaternion>& b);
void RegisterMatrix4x4Members(ScriptClassBuilder<TarvoEngine::Matrix4x4>& b);
