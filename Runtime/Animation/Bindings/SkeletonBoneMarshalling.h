#pragma once
// A skeleton bone crossing between scripts and native code: the script
// record holds its two names as script strings, the native form as
// NUL-terminated UTF-8 (a null string is a null pointer either way); the
// pose values cross as they are.
#include <cstddef>
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Mono/ScriptingObjects.h"

// The script record's fields, in its order.
struct ScriptSkeletonBone
{
    ScriptingObjectPtr name;
    ScriptingObjectPtr parentName;
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

struct SkeletonBoneNative
{
    char* name = nullptr;
    char* parentName = nullptr;
    Vector3f position;
    Quaternionf rotation;
    Vector3f scale;
};

// Each name made from its text up to the first NUL character.
void SkeletonBoneToNative(const ScriptSkeletonBone& script, SkeletonBoneNative& native);
void SkeletonBoneFromNative(const SkeletonBoneNative& native, ScriptSkeletonBone& script);
// After the native call: both names freed, the pointers cleared.
void CleanupSkeletonBoneNative(SkeletonBoneNative& native);
