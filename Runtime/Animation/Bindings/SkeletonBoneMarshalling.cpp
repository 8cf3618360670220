/*
 * Copies a skeleton bone between its script record and its native form, converting the two names
 * on the way. SkeletonBoneToNative allocates the native names, which then belong to the caller, so
 * CleanupSkeletonBoneNative must run before the same native record is filled again.
 */
#include "Runtime/Animation/Bindings/SkeletonBoneMarshalling.h"

#include <cstring>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/Core/Strings/UnicodeConversion.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
// The text up to its first NUL unit as UTF-8 in the animation label; null
// for a null string or when there was no memory.
char* NativeName(ScriptingObjectPtr object)
{
    const String* text = static_cast<const String*>(ToScriptObject(object));
    if (text == nullptr)
        return nullptr;
    const uint16_t* units = text->GetChars();
    // The length is tested before the unit is read, so the scan stays inside the string.
    size_t count = 0;
    while (count < size_t(text->GetLength()) && units[count] != 0)
        ++count;
    // Four bytes per unit is ample for UTF-8, plus one for the NUL: "Hip" reserves 13 bytes and
    // uses 4.
    char* bytes = static_cast<char*>(MallocWithLabel(count * 4 + 1, 1, kMemAnimation, kAllocateOptionNone, __FILE__, __LINE__));
    if (bytes == nullptr)
        return nullptr;
    size_t written = 0;
    UTF16ToUTF8(units, count, bytes, &written);
    bytes[written] = '\0';
    return bytes;
}

// Takes the pointer by reference to clear it, so a second cleanup does nothing.
void FreeName(char*& name)
{
    if (name != nullptr)
        FreeWithLabel(name, kMemAnimation);
    name = nullptr;
}
}

void SkeletonBoneToNative(const ScriptSkeletonBone& script, SkeletonBoneNative& native)
{
    native.name = NativeName(script.name);
    native.parentName = NativeName(script.parentName);
    native.position = script.position;
    native.rotation = script.rotation;
    native.scale = script.scale;
}

void SkeletonBoneFromNative(const SkeletonBoneNative& native, ScriptSkeletonBone& script)
{
    script.name = native.name != nullptr ? Scripting::NewString(native.name) : nullptr;
    script.parentName = native.parentName != nullptr ? Scripting::NewString(native.parentName) : nullptr;
    script.position = native.position;
    script.rotation = native.rotation;
    script.scale = native.scale;
}

void CleanupSkeletonBoneNative(SkeletonBoneNative& native)
{
    FreeName(native.name);
    FreeName(native.parentName);
}
