/*
 * Carries the script preference calls across to the engine. Each method holds a static internal
 * call, named by its full script signature, and passes its arguments straight through. Setters get
 * back whether the value was stored and turn a refusal into an exception, while getters return
 * what the engine gives, including the default they handed in.
 */
#include "Scripts/Engine/Application/PlayerPrefs.h"

#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Scripts/Engine/ScriptTexts.h"

namespace TarvoEngine
{
    namespace
    {
        // Shared by the three setters, so a refused write raises the same exception and message
        // whichever kind of value was being set.
        void RaiseUnlessStored(bool stored)
        {
            if (!stored)
                Raise(New<PreferenceWriteException>(String::NewFromUTF8(ScriptTexts::kPreferenceWriteFailed)));
        }
    }

    void PlayerPrefs::SetInt(const Ref<String>& key, int32_t value)
    {
        // Built at the first call and reused afterwards. The C++ types in the template have to
        // agree with the signature text, here int32_t with System.Int32.
        static ICall<bool(Ref<String>, int32_t)> s_Call{ "TarvoEngine.PlayerPrefs::TrySetInt(System.String,System.Int32)" };
        RaiseUnlessStored(s_Call(key, value));
    }

    void PlayerPrefs::SetFloat(const Ref<String>& key, float value)
    {
        static ICall<bool(Ref<String>, float)> s_Call{ "TarvoEngine.PlayerPrefs::TrySetFloat(System.String,System.Single)" };
        RaiseUnlessStored(s_Call(key, value));
    }

    void PlayerPrefs::SetString(const Ref<String>& key, const Ref<String>& value)
    {
        static ICall<bool(Ref<String>, Ref<String>)> s_Call{ "TarvoEngine.PlayerPrefs::TrySetSetString(System.String,System.String)" };
        RaiseUnlessStored(s_Call(key, value));
    }

    int32_t PlayerPrefs::GetInt(const Ref<String>& key, int32_t defaultValue)
    {
        static ICall<int32_t(Ref<String>, int32_t)> s_Call{ "TarvoEngine.PlayerPrefs::GetInt(System.String,System.Int32)" };
        return s_Call(key, defaultValue);
    }

    float PlayerPrefs::GetFloat(const Ref<String>& key, float defaultValue)
    {
        static ICall<float(Ref<String>, float)> s_Call{ "TarvoEngine.PlayerPrefs::GetFloat(System.String,System.Single)" };
        return s_Call(key, defaultValue);
    }

    Ref<String> PlayerPrefs::GetString(const Ref<String>& key, const Ref<String>& defaultValue)
    {
        static ICall<Ref<String>(Ref<String>, Ref<String>)> s_Call{ "TarvoEngine.PlayerPrefs::GetString(System.String,System.String)" };
        return s_Call(key, defaultValue);
    }

    // Passes a new empty string as the default, not a null reference.
    Ref<String> PlayerPrefs::GetString(const Ref<String>& key) { return GetString(key, String::NewFromUTF8("")); }

    bool PlayerPrefs::HasKey(const Ref<String>& key)
    {
        static ICall<bool(Ref<String>)> s_Call{ "TarvoEngine.PlayerPrefs::HasKey(System.String)" };
        return s_Call(key);
    }

    void PlayerPrefs::Save()
    {
        static ICall<void()> s_Call{ "TarvoEngine.PlayerPrefs::Save()" };
        s_Call();
    }
}
