#pragma once
// "TarvoGame.FilePrefs": a key-value store with the player preferences'
// call shape, kept in a text file of the persistent data folder, plain or
// enciphered (DES in CBC mode under a key of a fixed text and the device's
// identifier: obfuscation, not protection). The first use of any operation
// loads the file; Save writes it whole, through a temporary file renamed
// over it, and removes the other form's file. Values are strings, 32-bit
// ints, bools, floats and 64-bit ints; a typed getter of another type
// raises InvalidCastException.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    // The store's fixed key text, a resource asset read at first use; the
    // default serves when the build has none.
    class FilePrefsSettings : public TarvoEngine::ScriptableObject
    {
        TARVO_CLASS_NAMED(FilePrefsSettings, TarvoEngine::ScriptableObject, "FilePrefsSettings", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Ctor() { keyText = String::NewFromUTF8(GameTexts::kFilePrefsDefaultKeyText); }

        Ref<String> keyText;
    };

    class FilePrefs : public ScriptObject
    {
        TARVO_CLASS_NAMED(FilePrefs, ScriptObject, "FilePrefs", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        // Loads the file: the enciphered one when it exists, else the plain
        // one. A file that does not decipher is moved aside (".unreadable")
        // and the store starts empty.
        static void StaticCtor();

        static bool HasKey(const Ref<String>& key);
        static void SetString(const Ref<String>& key, const Ref<String>& value);
        static void SetInt(const Ref<String>& key, int32_t value);
        static void SetFloat(const Ref<String>& key, float value);
        static void SetBool(const Ref<String>& key, bool value);
        static void SetLong(const Ref<String>& key, int64_t value);
        // Any value's text form; null when absent.
        static Ref<String> GetString(const Ref<String>& key);
        // Absent: the default is added (and saved by the next Save).
        static Ref<String> GetString(const Ref<String>& key, const Ref<String>& defaultValue);
        static int32_t GetInt(const Ref<String>& key);
        static int32_t GetInt(const Ref<String>& key, int32_t defaultValue);
        static int64_t GetLong(const Ref<String>& key);
        static int64_t GetLong(const Ref<String>& key, int64_t defaultValue);
        static float GetFloat(const Ref<String>& key);
        static float GetFloat(const Ref<String>& key, float defaultValue);
        static bool GetBool(const Ref<String>& key);
        static bool GetBool(const Ref<String>& key, bool defaultValue);
        static void DeleteKey(const Ref<String>& key);
        static void DeleteAll();
        static bool WasLoadedEncrypted();
        static void SetEncryptOnSave(bool encrypt);
        // Writes the file when anything changed since the load (a save does
        // not count as no change: every later save writes again). A failed
        // write is logged and leaves the old file.
        static void Save();

        // The text forms.
        static Ref<String> Escape(const Ref<String>& text);
        static Ref<String> Unescape(const Ref<String>& text);
        static void Serialize();
        static void Deserialize();
        // Null, with an error naming the tag, for an unknown tag; null, with
        // a warning, for a text that is no value of the tag's type.
        static Ref<ScriptObject> ParseValue(const Ref<String>& tag, const Ref<String>& text);
        static Ref<String> Encrypt(const Ref<String>& text);
        // Null when the text does not decipher under this device's key.
        static Ref<String> Decrypt(const Ref<String>& text);

        static Ref<String> get_PlainPath();
        static Ref<String> get_EncryptedPath();

    private:
        static void Set(const Ref<String>& key, const Ref<ScriptObject>& value);
        template<class T>
        static T GetTyped(const Ref<String>& key, T absent);
        template<class T>
        static T GetTypedOrAdd(const Ref<String>& key, T defaultValue);
        static Ref<String> BuildKey();

        static inline StaticRef<Dictionary<Ref<String>, Ref<ScriptObject>>> s_Table;
        static inline bool s_Changed = false;
        static inline StaticRef<String> s_WrittenText;
        static inline StaticRef<String> s_LoadedText;
        static inline StaticRef<String> s_PlainPath;
        static inline StaticRef<String> s_EncryptedPath;
        // The eight key characters (bytes 0-127 as the key's ASCII).
        static inline StaticRef<String> s_Key;
        static inline bool s_LoadedEncrypted = false;
        static inline bool s_EncryptOnSave = false;
    };
}
