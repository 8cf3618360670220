#pragma once
// "TarvoEngine.PlayerPrefs": the player's preferences, kept by the platform
// across runs. A set the store refuses raises PreferenceWriteException.
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/EngineObject.h"

namespace TarvoEngine
{
    class PreferenceWriteException : public Exception
    {
        TARVO_CLASS_NAMED(PreferenceWriteException, Exception, "PreferenceWriteException", "TarvoEngine", kEngineImage)
    public:
        void Ctor(const Ref<String>& message) { Exception::Ctor(message); }
    };

    class PlayerPrefs : public ScriptObject
    {
        TARVO_CLASS_NAMED(PlayerPrefs, ScriptObject, "PlayerPrefs", "TarvoEngine", kEngineImage)
    public:
        static void SetInt(const Ref<String>& key, int32_t value);
        static void SetFloat(const Ref<String>& key, float value);
        static void SetString(const Ref<String>& key, const Ref<String>& value);
        // The default when the key is missing or holds another kind of value.
        static int32_t GetInt(const Ref<String>& key, int32_t defaultValue);
        static int32_t GetInt(const Ref<String>& key) { return GetInt(key, 0); }
        static float GetFloat(const Ref<String>& key, float defaultValue);
        static float GetFloat(const Ref<String>& key) { return GetFloat(key, 0.0f); }
        static Ref<String> GetString(const Ref<String>& key, const Ref<String>& defaultValue);
        static Ref<String> GetString(const Ref<String>& key);
        static bool HasKey(const Ref<String>& key);
        // Writes the preferences to permanent storage.
        static void Save();
    };
}
