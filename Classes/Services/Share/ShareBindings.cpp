/*
 * Turns script strings and arrays into native text and pointers for the panel manager's calls. The
 * share calls pass their bytes through CheckedBytes and reach the share code only when it returns
 * a pointer; the file calls work on the path directly and report success as a bool.
 */
#include "Classes/Services/Share/ShareBindings.h"

#include <sys/stat.h>
#include <unistd.h>
#include "Classes/Services/Share/ZQShare.h"
#include "Platform/Host/HostFiles.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Mono/ScriptingArrays.h"
#include "Runtime/Mono/ScriptingStrings.h"

namespace
{
    core::string UTF8Of(ScriptObject* string) { return Scripting::StringToUTF8(ToScriptingObject(string)); }

    // The array's first byte when length bytes lie within it; null (and an
    // error line naming the entry) otherwise.
    const uint8_t* CheckedBytes(ScriptObject* array, int32_t length, const char* entry)
    {
        const int32_t available = Scripting::GetArrayLength(ToScriptingObject(array));
        // A length below the array's size is accepted and shares only the leading bytes; for an
        // array of 10, 0 to 10 pass and 11 is refused.
        if (length < 0 || length > available)
        {
            ErrorString(Format("%s: length %d does not fit the %d bytes given", entry, length, available).c_str());
            return nullptr;
        }
        // An empty array has no element 0 to point at. The literal gives a pointer that is not
        // null, so callers do not take a valid length of 0 for a refusal.
        return available == 0 ? reinterpret_cast<const uint8_t*>("") : static_cast<const uint8_t*>(Scripting::GetArrayElementPtr(ToScriptingObject(array), 0, 1));
    }

    void ShareImage(ScriptObject* bytes, int32_t length)
    {
        if (const uint8_t* data = CheckedBytes(bytes, length, "ZQShareImage"))
            ZQShareImage(data, length);
    }

    void ShareImageWithText(ScriptObject* text, ScriptObject* bytes, int32_t length)
    {
        // The converted text is a temporary that lives until the native call returns, so the
        // callee must copy whatever it keeps.
        if (const uint8_t* data = CheckedBytes(bytes, length, "ZQShareImageWithText"))
            ZQShareImageWithText(UTF8Of(text).c_str(), data, length);
    }

    bool FileExists(ScriptObject* path)
    {
        struct stat status;
        // A directory gives false, and a symbolic link is judged by its target.
        return stat(UTF8Of(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
    }

    // False also when there was no such file.
    bool DeleteFile(ScriptObject* path) { return unlink(UTF8Of(path).c_str()) == 0; }

    bool WriteAllBytes(ScriptObject* path, ScriptObject* bytes)
    {
        const int32_t length = Scripting::GetArrayLength(ToScriptingObject(bytes));
        const void* data = length > 0 ? Scripting::GetArrayElementPtr(ToScriptingObject(bytes), 0, 1) : "";
        return WriteFileAtomically(UTF8Of(path).c_str(), data, static_cast<size_t>(length));
    }
}

void RegisterShareBindings()
{
    RegisterInternalCall("TarvoGame.PanelManager::ZQShareImage", &ShareImage);
    RegisterInternalCall("TarvoGame.PanelManager::ZQShareImageWithText", &ShareImageWithText);
    RegisterInternalCall("TarvoGame.PanelManager::INTERNAL_FileExists", &FileExists);
    RegisterInternalCall("TarvoGame.PanelManager::INTERNAL_DeleteFile", &DeleteFile);
    RegisterInternalCall("TarvoGame.PanelManager::INTERNAL_WriteAllBytes", &WriteAllBytes);
}
