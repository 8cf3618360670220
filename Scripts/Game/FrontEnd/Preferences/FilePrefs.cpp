/*
 * Keeps typed preferences in one static table, loaded from a text file on first use and written
 * back whole by Save. Loading picks a file, deciphers it if needed, splits it into entries and
 * fields, and boxes each value by its tag; saving runs the same path backwards. Public operations
 * on the table first make sure the class is initialized, because loading replaces the table and
 * resets the flags. Setters and deletions change memory alone, so nothing reaches the disk until
 * Save is called.
 */
#include "Scripts/Game/FrontEnd/Preferences/FilePrefs.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/AsObject.h"
#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Invocation/ClassInitialization.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Resources/Resources.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    namespace
    {
        Ref<String> PrefsText(const char* text) { return String::NewFromUTF8(text); }
        // " | " between entries, " : " between fields.
        Ref<String> Spaced(const char* text) { return Strings::Concat(PrefsText(" "), PrefsText(text), PrefsText(" ")); }

        // The pieces of the text between every occurrence of the separator.
        Ref<List<Ref<String>>> SplitAt(const Ref<String>& text, const Ref<String>& separator, bool keepEmpty)
        {
            // With the separator " : ", the text "a : 1 : int" is cut at 1 and 5, the search
            // resuming at 4 and 8, which gives "a", "1" and "int". The separator must not be
            // empty, since the search moves on by its length.
            Ref<List<Ref<String>>> pieces = New<List<Ref<String>>>();
            const int32_t step = separator->GetLength();
            int32_t start = 0;
            for (;;)
            {
                const int32_t at = Strings::IndexOf(text, separator, start);
                const int32_t end = at < 0 ? text->GetLength() : at;
                // Empty fields are kept because an empty string value is legal and the tag must
                // stay at index 2; empty entries are dropped.
                if (keepEmpty || end > start)
                    pieces->Add(Strings::Substring(text, start, end - start));
                if (at < 0)
                    return pieces;
                start = at + step;
            }
        }

        // Deserialize uses this list to tell a bad value from an unknown tag. A new value type
        // needs an entry here as well as a case in TagOf and in ParseValue.
        const char* const kTags[] = { GameTexts::kFilePrefsStringTag, GameTexts::kFilePrefsIntTag, GameTexts::kFilePrefsBoolTag, GameTexts::kFilePrefsFloatTag,
            GameTexts::kFilePrefsLongTag };

        // The tag of the value's type; null for none of the five.
        const char* TagOf(const Ref<ScriptObject>& value)
        {
            // The value must not be null; Serialize skips such entries before it asks for a tag.
            const ScriptClass* type = value.GetObject()->GetClass();
            if (type == String::StaticClass())
                return GameTexts::kFilePrefsStringTag;
            if (type == ScriptTypeTraits<int32_t>::Class())
                return GameTexts::kFilePrefsIntTag;
            if (type == ScriptTypeTraits<bool>::Class())
                return GameTexts::kFilePrefsBoolTag;
            if (type == ScriptTypeTraits<float>::Class())
                return GameTexts::kFilePrefsFloatTag;
            // No test is needed here: the setters and ParseValue put only the five types into the
            // table, so what remains is a 64-bit int.
            return GameTexts::kFilePrefsLongTag;
        }

        // The value's text: floats in their shortest form that reads back
        // as the same float.
        Ref<String> ValueText(const Ref<ScriptObject>& value)
        {
            if (value.GetObject()->GetClass() == ScriptTypeTraits<float>::Class())
                return Single::ToString(Unbox<float>(value), PrefsText("R"));
            return ObjectToString(value);
        }

        // Turns a field's text into a boxed T. Text that does not parse, such as "one" for an int,
        // is logged with its tag and gives null, which makes Deserialize drop the entry.
        template<class T>
        Ref<ScriptObject> Parsed(const Ref<String>& text, const char* tag)
        {
            T value{};
            // The choice is made at compile time, so the number parser is not instantiated for
            // bool.
            if constexpr (std::is_same_v<T, bool>)
            {
                if (Boolean::TryParse(text, value))
                    return AsObject(value);
            }
            else if (ScriptNumber<T>::TryParse(text, value))
                return AsObject(value);
            Debug::LogWarning(Strings::Format(PrefsText(GameTexts::kFilePrefsBadValueFormat), text, PrefsText(tag)));
            return Ref<ScriptObject>();
        }
    }

    // Resets the whole state before reading, so a direct call also works as a reload and discards
    // changes not yet saved.
    void FilePrefs::StaticCtor()
    {
        s_Table = New<Dictionary<Ref<String>, Ref<ScriptObject>>>();
        s_Changed = false;
        s_WrittenText = PrefsText("");
        s_LoadedText = PrefsText("");
        s_PlainPath = Strings::Concat(Application::get_persistentDataPath(), PrefsText(GameTexts::kFilePrefsPlainFileName));
        s_EncryptedPath = Strings::Concat(Application::get_persistentDataPath(), PrefsText(GameTexts::kFilePrefsEncryptedFileName));
        s_Key = BuildKey();
        s_LoadedEncrypted = false;
        // Loading an enciphered file does not turn enciphering on for saves. A caller who wants
        // that form calls SetEncryptOnSave(true) after the load; otherwise the next Save writes
        // the plain file and deletes the enciphered one.
        s_EncryptOnSave = false;

        static ICall<bool(Ref<String>)> s_Exists{ "TarvoGame.FilePrefs::INTERNAL_Exists(System.String)" };
        static ICall<Ref<String>(Ref<String>)> s_Read{ "TarvoGame.FilePrefs::INTERNAL_ReadAllText(System.String)" };
        static ICall<bool(Ref<String>, Ref<String>)> s_Move{ "TarvoGame.FilePrefs::INTERNAL_Move(System.String,System.String)" };
        Ref<String> text;
        // The enciphered file wins when both exist. One that fails to decipher does not fall back
        // to the plain file.
        if (s_Exists(s_EncryptedPath.Get()))
        {
            text = Decrypt(s_Read(s_EncryptedPath.Get()));
            // Null means that deciphering failed. An empty text is a valid result, the form of a
            // store saved with no entries, and still counts as loaded enciphered.
            s_LoadedEncrypted = !text.IsNull();
            if (!text)
            {
                // Never overwritten unseen: the next save writes beside it.
                Debug::LogError(Strings::Format(PrefsText(GameTexts::kFilePrefsUnreadableFormat), s_EncryptedPath.Get()));
                s_Move(s_EncryptedPath.Get(), Strings::Concat(s_EncryptedPath.Get(), PrefsText(GameTexts::kFilePrefsUnreadableSuffix)));
            }
        }
        else if (s_Exists(s_PlainPath.Get()))
            text = s_Read(s_PlainPath.Get());
        if (Strings::IsNullOrEmpty(text))
            return;
        int32_t length = text->GetLength();
        // One final LF or CR LF is removed, as a text editor may add it; left in place, it would
        // become part of the last tag. A lone CR stays. No value can be cut, because an entry ends
        // with its tag.
        if (text->GetChars()[length - 1] == u'\n')
        {
            --length;
            if (length > 0 && text->GetChars()[length - 1] == u'\r')
                --length;
        }
        s_LoadedText = Strings::Substring(text, 0, length);
        // Fills the table directly rather than through Set, so s_Changed stays false and a Save
        // right after loading writes nothing.
        Deserialize();
    }

    // Joins the fixed text and the first four characters of the device identifier, so a file is
    // readable only where both match those it was saved with.
    Ref<String> FilePrefs::BuildKey()
    {
        Ref<String> fixed = PrefsText(GameTexts::kFilePrefsDefaultKeyText);
        Ref<FilePrefsSettings> settings = Resources::Load<FilePrefsSettings>(PrefsText(GameTexts::kFilePrefsSettingsResource));
        // A settings text of another length is ignored in favour of the default.
        if (settings && settings->keyText && settings->keyText->GetLength() == 4)
            fixed = settings->keyText;
        // The padding guarantees four characters to cut even from a short identifier: "ab" gives
        // "ab00", and an empty one gives "0000".
        Ref<String> device = Strings::Concat(SystemInfo::get_deviceUniqueIdentifier(), PrefsText("0000"));
        return Strings::Concat(fixed, Strings::Substring(device, 0, 4));
    }

    // The paths are filled in by the static constructor, so asking for one loads the store if
    // nothing has done so yet.
    Ref<String> FilePrefs::get_PlainPath()
    {
        EnsureClassInitialized<FilePrefs>();
        return s_PlainPath.Get();
    }

    Ref<String> FilePrefs::get_EncryptedPath()
    {
        EnsureClassInitialized<FilePrefs>();
        return s_EncryptedPath.Get();
    }

    // Puts a backslash before each separator character and doubles existing backslashes, so no key
    // or value can contain a spaced separator: "x | y" becomes "x \| y".
    Ref<String> FilePrefs::Escape(const Ref<String>& text)
    {
        // Backslashes go first; done last, this step would also double the ones added in front of
        // the separators.
        Ref<String> escaped = Strings::Replace(text, PrefsText("\\"), PrefsText("\\\\"));
        for (const char* special : { GameTexts::kFilePrefsEntrySeparator, GameTexts::kFilePrefsFieldSeparator })
            escaped = Strings::Replace(escaped, PrefsText(special), Strings::Concat(PrefsText("\\"), PrefsText(special)));
        return escaped;
    }

    // Reverses Escape. The text a\|b is stored as a\\\|b; dropping the backslash next to the bar
    // leaves a\\|b, and halving the pair restores a\|b.
    Ref<String> FilePrefs::Unescape(const Ref<String>& text)
    {
        Ref<String> plain = text;
        for (const char* special : { GameTexts::kFilePrefsEntrySeparator, GameTexts::kFilePrefsFieldSeparator })
            plain = Strings::Replace(plain, Strings::Concat(PrefsText("\\"), PrefsText(special)), PrefsText(special));
        return Strings::Replace(plain, PrefsText("\\\\"), PrefsText("\\"));
    }

    // Builds the file text from the table, for example "volume : 5 : int | name : Ada : string".
    // The tag is written unescaped and is read back the same way.
    void FilePrefs::Serialize()
    {
        Ref<StringBuilder> text = New<StringBuilder>();
        const Ref<String> entrySeparator = Spaced(GameTexts::kFilePrefsEntrySeparator);
        const Ref<String> fieldSeparator = Spaced(GameTexts::kFilePrefsFieldSeparator);
        bool first = true;
        for (KeyValuePair<Ref<String>, Ref<ScriptObject>> entry : s_Table.Get())
        {
            // An entry without a value (its tag was unknown) has nothing to
            // write.
            if (!entry.value)
                continue;
            if (!first)
                text->Append(entrySeparator);
            // Cleared only once an entry is really written, so skipped entries leave no stray
            // separator at the start.
            first = false;
            text->Append(Escape(entry.key));
            text->Append(fieldSeparator);
            text->Append(Escape(ValueText(entry.value)));
            text->Append(fieldSeparator);
            text->Append(PrefsText(TagOf(entry.value)));
        }
        s_WrittenText = text->ToString();
    }

    // Reads entries one by one, so a bad entry costs only itself and the rest of the file still
    // loads.
    void FilePrefs::Deserialize()
    {
        const Ref<String> fieldSeparator = Spaced(GameTexts::kFilePrefsFieldSeparator);
        for (Ref<String> piece : SplitAt(s_LoadedText.Get(), Spaced(GameTexts::kFilePrefsEntrySeparator), false))
        {
            // Splitting comes before unescaping: an escaped separator inside a value would
            // otherwise turn into a real one and break the entry apart.
            Ref<List<Ref<String>>> fields = SplitAt(piece, fieldSeparator, true);
            const int32_t count = fields->get_Count();
            if (count < 3)
            {
                Debug::LogWarning(Strings::Format(PrefsText(GameTexts::kFilePrefsShortEntryFormat), piece));
                continue;
            }
            // Surplus fields are reported but ignored; the first three are used as key, text and
            // tag.
            if (count > 3)
                Debug::LogWarning(Strings::Format(PrefsText(GameTexts::kFilePrefsExtraFieldsFormat), count));
            const Ref<String> key = Unescape(fields->get_Item(0));
            const Ref<String> tag = fields->get_Item(2);
            Ref<ScriptObject> value = ParseValue(tag, Unescape(fields->get_Item(1)));
            bool known = false;
            for (const char* candidate : kTags)
                known |= Strings::Equals(tag, PrefsText(candidate));
            // A known tag with unparsable text leaves the key absent. An unknown tag keeps the key
            // with a null value, so HasKey is true, GetString gives null and the typed getters
            // raise.
            if (!value && known)
                continue;
            if (s_Table->ContainsKey(key))
                Debug::LogWarning(Strings::Format(PrefsText(GameTexts::kFilePrefsRepeatedKeyFormat), key));
            // Assignment replaces an earlier value, so the last entry for a repeated key wins.
            s_Table->set_Item(key, value);
        }
    }

    // Chooses the parser by exact tag match. A string is boxed as it is and cannot fail; the other
    // four go through Parsed.
    Ref<ScriptObject> FilePrefs::ParseValue(const Ref<String>& tag, const Ref<String>& text)
    {
        if (Strings::Equals(tag, PrefsText(GameTexts::kFilePrefsStringTag)))
            return AsObject(text);
        if (Strings::Equals(tag, PrefsText(GameTexts::kFilePrefsIntTag)))
            return Parsed<int32_t>(text, GameTexts::kFilePrefsIntTag);
        if (Strings::Equals(tag, PrefsText(GameTexts::kFilePrefsBoolTag)))
            return Parsed<bool>(text, GameTexts::kFilePrefsBoolTag);
        if (Strings::Equals(tag, PrefsText(GameTexts::kFilePrefsFloatTag)))
            return Parsed<float>(text, GameTexts::kFilePrefsFloatTag);
        if (Strings::Equals(tag, PrefsText(GameTexts::kFilePrefsLongTag)))
            return Parsed<int64_t>(text, GameTexts::kFilePrefsLongTag);
        Debug::LogError(Strings::Format(PrefsText(GameTexts::kFilePrefsUnknownTagFormat), tag));
        return Ref<ScriptObject>();
    }

    Ref<String> FilePrefs::Encrypt(const Ref<String>& text)
    {
        // An empty table is stored as an empty file, with no cipher call; Decrypt mirrors this,
        // which keeps null free to mean failure.
        if (Strings::IsNullOrEmpty(text))
            return PrefsText("");
        static ICall<Ref<String>(Ref<String>, Ref<String>)> s_Encipher{ "TarvoGame.FilePrefs::INTERNAL_Encipher(System.String,System.String)" };
        return s_Encipher(s_Key.Get(), text);
    }

    Ref<String> FilePrefs::Decrypt(const Ref<String>& text)
    {
        if (Strings::IsNullOrEmpty(text))
            return PrefsText("");
        static ICall<Ref<String>(Ref<String>, Ref<String>)> s_Decipher{ "TarvoGame.FilePrefs::INTERNAL_Decipher(System.String,System.String)" };
        return s_Decipher(s_Key.Get(), text);
    }

    // Serializes the table in the chosen form, writes that file and then removes the other one, so
    // that a later load finds a single form.
    void FilePrefs::Save()
    {
        EnsureClassInitialized<FilePrefs>();
        if (!s_Changed)
            return;
        Serialize();
        const bool encrypt = s_EncryptOnSave;
        const Ref<String> text = encrypt ? Encrypt(s_WrittenText.Get()) : s_WrittenText.Get();
        const Ref<String> target = encrypt ? s_EncryptedPath.Get() : s_PlainPath.Get();
        const Ref<String> other = encrypt ? s_PlainPath.Get() : s_EncryptedPath.Get();
        static ICall<bool(Ref<String>, Ref<String>)> s_Write{ "TarvoGame.FilePrefs::INTERNAL_WriteAllText(System.String,System.String)" };
        static ICall<bool(Ref<String>)> s_Delete{ "TarvoGame.FilePrefs::INTERNAL_Delete(System.String)" };
        // The local text keeps its own reference, so clearing the static does not affect what is
        // written below.
        s_WrittenText = PrefsText("");
        if (!s_Write(target, text))
        {
            Debug::LogError(Strings::Format(PrefsText(GameTexts::kFilePrefsWriteFailedFormat), target));
            // Returning here keeps the other form's file, which may hold the last good copy. The
            // table still counts as changed, so a later Save tries again.
            return;
        }
        // Done only after a successful write. The result is not checked, because the other file
        // need not exist.
        s_Delete(other);
    }

    void FilePrefs::Set(const Ref<String>& key, const Ref<ScriptObject>& value)
    {
        // Must come before the assignments: a load started afterwards would replace the table and
        // set s_Changed back to false, losing the change.
        EnsureClassInitialized<FilePrefs>();
        s_Table->set_Item(key, value);
        // Set even when the new value equals the old one; no comparison is made.
        s_Changed = true;
    }

    // Reads without adding: a missing key gives the fallback and leaves the table unchanged.
    template<class T>
    T FilePrefs::GetTyped(const Ref<String>& key, T absent)
    {
        EnsureClassInitialized<FilePrefs>();
        Ref<ScriptObject> value;
        if (!s_Table->TryGetValue(key, value))
            return absent;
        // The key exists but its tag was unknown on loading, so there is no value to unbox; it is
        // refused just like a value of another type.
        if (!value)
            RaiseInvalidCastException();
        // The stored type must be exactly T. There is no widening, so an int read as a 64-bit int
        // raises.
        return Unbox<T>(value);
    }

    // A missing key is added with the default and marks the store changed. An existing key is read
    // strictly, so a value of another type raises instead of yielding the default.
    template<class T>
    T FilePrefs::GetTypedOrAdd(const Ref<String>& key, T defaultValue)
    {
        EnsureClassInitialized<FilePrefs>();
        if (!s_Table->ContainsKey(key))
        {
            Set(key, AsObject(defaultValue));
            return defaultValue;
        }
        return GetTyped<T>(key, defaultValue);
    }

    bool FilePrefs::HasKey(const Ref<String>& key)
    {
        EnsureClassInitialized<FilePrefs>();
        return s_Table->ContainsKey(key);
    }

    void FilePrefs::SetString(const Ref<String>& key, const Ref<String>& value) { Set(key, AsObject(value)); }
    void FilePrefs::SetInt(const Ref<String>& key, int32_t value) { Set(key, AsObject(value)); }
    void FilePrefs::SetFloat(const Ref<String>& key, float value) { Set(key, AsObject(value)); }
    void FilePrefs::SetBool(const Ref<String>& key, bool value) { Set(key, AsObject(value)); }
    void FilePrefs::SetLong(const Ref<String>& key, int64_t value) { Set(key, AsObject(value)); }

    // Unlike the typed getters, this converts any stored type to text: int 7 gives "7". Null
    // stands both for a missing key and for one without a value; HasKey tells them apart.
    Ref<String> FilePrefs::GetString(const Ref<String>& key)
    {
        EnsureClassInitialized<FilePrefs>();
        Ref<ScriptObject> value;
        if (!s_Table->TryGetValue(key, value) || !value)
            return Ref<String>();
        return ValueText(value);
    }

    Ref<String> FilePrefs::GetString(const Ref<String>& key, const Ref<String>& defaultValue)
    {
        EnsureClassInitialized<FilePrefs>();
        // The test is for the key, not its value: a key loaded with an unknown tag gives null
        // here, not the default.
        if (!s_Table->ContainsKey(key))
        {
            Set(key, AsObject(defaultValue));
            return defaultValue;
        }
        return GetString(key);
    }

    int32_t FilePrefs::GetInt(const Ref<String>& key) { return GetTyped<int32_t>(key, 0); }
    int32_t FilePrefs::GetInt(const Ref<String>& key, int32_t defaultValue) { return GetTypedOrAdd<int32_t>(key, defaultValue); }
    int64_t FilePrefs::GetLong(const Ref<String>& key) { return GetTyped<int64_t>(key, 0); }
    int64_t FilePrefs::GetLong(const Ref<String>& key, int64_t defaultValue) { return GetTypedOrAdd<int64_t>(key, defaultValue); }
    float FilePrefs::GetFloat(const Ref<String>& key) { return GetTyped<float>(key, 0.0f); }
    float FilePrefs::GetFloat(const Ref<String>& key, float defaultValue) { return GetTypedOrAdd<float>(key, defaultValue); }
    bool FilePrefs::GetBool(const Ref<String>& key) { return GetTyped<bool>(key, false); }
    bool FilePrefs::GetBool(const Ref<String>& key, bool defaultValue) { return GetTypedOrAdd<bool>(key, defaultValue); }

    // Marks the store changed even when the key was not there.
    void FilePrefs::DeleteKey(const Ref<String>& key)
    {
        EnsureClassInitialized<FilePrefs>();
        s_Table->Remove(key);
        s_Changed = true;
    }

    // The files stay until the next Save, which then writes an empty one.
    void FilePrefs::DeleteAll()
    {
        EnsureClassInitialized<FilePrefs>();
        s_Table->Clear();
        s_Changed = true;
    }

    // Describes the last load only; saving in either form does not alter it.
    bool FilePrefs::WasLoadedEncrypted()
    {
        EnsureClassInitialized<FilePrefs>();
        return s_LoadedEncrypted;
    }

    void FilePrefs::SetEncryptOnSave(bool encrypt)
    {
        // Initialization comes first because loading resets the flag to false and would undo the
        // choice. The flag alone does not mark the store changed, so Save still needs a changed
        // entry.
        EnsureClassInitialized<FilePrefs>();
        s_EncryptOnSave = encrypt;
    }
}
