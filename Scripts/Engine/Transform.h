#pragma once
// "TarvoEngine.Transform" (declared with the engine classes): what callers
// of its members need, and its registration.
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionInterfaces.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Matrix4x4.h"
#include "Scripts/Engine/Math/Quaternion.h"
#include "Scripts/Engine/Math/Vector3.h"

class ScriptRegistration;

// Space, the Transform members and its enumerator.
void RegisterTransformScriptClasses(ScriptRegistration& r);
