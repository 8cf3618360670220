/*
 * Runs a name's UTF-8 bytes through the CRC steps and binds that to the script Animator.
 */
#include "Runtime/Scripting/Bindings/AnimatorHashBindings.h"

#include <cstring>
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Utilities/CRC32.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

// A null name hashes as the empty one, to 0.
int32_t AnimatorStringToHash(ScriptObject* name)
{
    if (name == nullptr)
        return 0;
    const core::string utf8 = Bindings::ToUTF8(name);
    const char* bytes = utf8.c_str();
    // The cast keeps all 32 bits, so a CRC of 0x80000000 or more reaches the script as a negative
    // number.
    return static_cast<int32_t>(CRCDone(CRCFeed(CRCBegin(), bytes, std::strlen(bytes))));
}

void RegisterAnimatorHashBindings()
{
    RegisterInternalCall("TarvoEngine.Animator::StringToHash", &AnimatorStringToHash);
}
