/*
 * Connects the script side's preference calls to the native store. Each wrapper turns its script
 * strings into UTF-8, calls into PlayerPrefs and hands the result back. The wrappers have internal
 * linkage, so the addresses handed out at registration are how code elsewhere reaches them.
 */
#include "Classes/Engine/PlayerPrefsBindings.h"

#include "Classes/Engine/PlayerPrefs.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/ScriptString.h"

namespace
{
    // Takes the untyped object as a String reference and returns the text by value, so the calls
    // below work on a native string of their own.
    core::string UTF8(ScriptObject* string) { return ScriptStringToUTF8(Ref<String>::FromObject(string)); }

    // The sets only change memory and answer true; a lost write is reported
    // by Save.
    bool TrySetInt(ScriptObject* key, int32_t value) { return PlayerPrefs::SetInt(UTF8(key), value); }
    bool TrySetFloat(ScriptObject* key, float value) { return PlayerPrefs::SetFloat(UTF8(key), value); }
    bool TrySetString(ScriptObject* key, ScriptObject* value) { return PlayerPrefs::SetString(UTF8(key), UTF8(value)); }
    int32_t GetInt(ScriptObject* key, int32_t def) { return PlayerPrefs::GetInt(UTF8(key), def); }
    float GetFloat(ScriptObject* key, float def) { return PlayerPrefs::GetFloat(UTF8(key), def); }

    ScriptObject* GetString(ScriptObject* key, ScriptObject* def)
    {
        // Held in a local because the next line takes both pointer and size from it, and they must
        // belong to one living string. The default passes through UTF-8 as well, so for a missing
        // key the script gets a string built from that text, not the def object handed back.
        const core::string value = PlayerPrefs::GetString(UTF8(key), UTF8(def));
        return String::NewFromUTF8(value.c_str(), value.size()).GetObject();
    }

    bool HasKey(ScriptObject* key) { return PlayerPrefs::HasKey(UTF8(key)); }
    void Save() { PlayerPrefs::Sync(); }
}

// Has to run before a script makes one of these calls, since this is where the names get their
// native functions.
void RegisterPlayerPrefsBindings()
{
    RegisterInternalCall("TarvoEngine.PlayerPrefs::TrySetInt", &TrySetInt);
    RegisterInternalCall("TarvoEngine.PlayerPrefs::TrySetFloat", &TrySetFloat);
    RegisterInternalCall("TarvoEngine.PlayerPrefs::TrySetSetString", &TrySetString);
    RegisterInternalCall("TarvoEngine.PlayerPrefs::GetInt", &GetInt);
    RegisterInternalCall("TarvoEngine.PlayerPrefs::GetFloat", &GetFloat);
    RegisterInternalCall("TarvoEngine.PlayerPrefs::GetString", &GetString);
    RegisterInternalCall("TarvoEngine.PlayerPrefs::HasKey", &HasKey);
    RegisterInternalCall("TarvoEngine.PlayerPrefs::Save", &Save);
}
