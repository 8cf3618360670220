/*
 * Keeps key-value data in two forms, the JSON text that is serialized and a dictionary that
 * answers lookups. Refresh goes from text to dictionary when the asset is enabled; SetValue and
 * ClearValues change the dictionary and then the text, so the two agree afterwards. The load
 * methods return the stored asset or a fresh instance. ToDictionary hands out the live dictionary,
 * so a change made through it reaches the text at the next SetValue.
 */
#include "Scripts/Engine/BuildManifest.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Collections/CollectionExceptions.h"
#include "Platform/ScriptRuntime/Corlib/System/ObsoleteAttribute.h"
#include "Platform/ScriptRuntime/Corlib/Text/StringBuilder.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Json/JsonText.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Resources/Resources.h"
#include "Scripts/Engine/ScriptTexts.h"

namespace TarvoEngine
{
    namespace
    {
        // A null value stays a null string instead of reaching ObjectToString, which lets GetValue
        // tell a missing text from an empty one.
        Ref<String> ManifestTextOf(const Ref<ScriptObject>& value) { return value.IsNull() ? Ref<String>() : ObjectToString(value); }
    }

    void BuildManifest::Ctor()
    {
        // Both forms start empty, so SetValue and lookups have a dictionary to work on before any
        // Refresh.
        json = String::NewFromUTF8(ScriptTexts::kBuildManifestEmptyJson);
        values = New<Values>();
    }

    Ref<ScriptObject> BuildManifest::Refresh()
    {
        // Null text parses to nothing and leaves the current values in place.
        if (json.IsNull())
            return Ref<ScriptObject>();
        Ref<ScriptObject> parsed = JsonText::Deserialize(json);
        // The dictionary is replaced, not merged: keys absent from the text disappear, and a
        // reference taken earlier from ToDictionary no longer sees later changes.
        if (Ref<Values> read = As<Values>(parsed))
            values = read;
        return parsed;
    }

    Ref<BuildManifest> BuildManifest::LoadFromResources(const Ref<String>& path)
    {
        Ref<BuildManifest> manifest = Resources::Load<BuildManifest>(path);
        if (Object::op_Implicit(manifest))
            return manifest;
        Debug::Log(Strings::Format(String::NewFromUTF8(ScriptTexts::kBuildManifestMissingFormat), path));
        // The new instance is not stored here, so another call that misses logs again and returns
        // a different one.
        return ScriptableObject::CreateInstance<BuildManifest>();
    }

    Ref<BuildManifest> BuildManifest::Load() { return LoadFromResources(String::NewFromUTF8(ScriptTexts::kBuildManifestPath)); }

    void BuildManifest::SetValue(const Ref<String>& key, const Ref<ScriptObject>& value)
    {
        // The dictionary changes first because the text is made from it.
        values->set_Item(key, value);
        json = JsonText::Serialize(values);
    }

    void BuildManifest::SetValues(const Ref<Values>& pairs)
    {
        // Going through SetValue serializes the whole dictionary once per pair, so ten pairs cost
        // ten rewrites. A key already present takes the new value.
        for (const KeyValuePair<Ref<String>, Ref<ScriptObject>>& pair : pairs)
            SetValue(pair.key, pair.value);
    }

    Ref<String> BuildManifest::GetValue(const Ref<String>& key, const Ref<ScriptObject>& defaultValue)
    {
        Ref<ScriptObject> value;
        // The default counts just for an absent key; a key stored with a null value yields null
        // text, whatever the default is.
        return values->TryGetValue(key, value) ? ManifestTextOf(value) : ManifestTextOf(defaultValue);
    }

    Ref<String> BuildManifest::GetValue(const Ref<String>& key)
    {
        // The null default turns an absent key into null text, so an absent key and a stored null
        // raise the same exception.
        Ref<String> text = GetValue(key, Ref<ScriptObject>());
        if (text.IsNull())
            Raise(New<KeyNotFoundException>(Strings::Format(String::NewFromUTF8(ScriptTexts::kBuildManifestKeyMissingFormat), key)));
        return text;
    }

    void BuildManifest::ClearValues()
    {
        // Empties the dictionary in place, so holders of ToDictionary's result see it empty too.
        values->Clear();
        json = String::NewFromUTF8(ScriptTexts::kBuildManifestEmptyJson);
    }

    // Serializes the dictionary afresh instead of returning json, so changes made through
    // ToDictionary are included.
    Ref<String> BuildManifest::ToJson() { return JsonText::Serialize(values); }

    Ref<String> BuildManifest::ToString()
    {
        Ref<StringBuilder> text = New<StringBuilder>();
        text->Append(String::NewFromUTF8(ScriptTexts::kBuildManifestHeader))->AppendLine();
        for (const KeyValuePair<Ref<String>, Ref<ScriptObject>>& pair : values)
            text->AppendFormat(String::NewFromUTF8(ScriptTexts::kBuildManifestLineFormat), pair.key, pair.value)->AppendLine();
        return text->ToString();
    }

    Ref<String> BuildManifest::Serialize(const Ref<ScriptObject>& value) { return JsonText::Serialize(value); }

    Ref<ScriptObject> BuildManifest::Deserialize(const Ref<String>& text) { return JsonText::Deserialize(text); }
}

void RegisterBuildManifestScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine;
    using GetWithDefault = Ref<String> (BuildManifest::*)(const Ref<String>&, const Ref<ScriptObject>&);
    using GetWithoutDefault = Ref<String> (BuildManifest::*)(const Ref<String>&);
    // The json field is private yet marked for serialization, while values is left out and rebuilt
    // from it by Refresh. The two aliases choose the GetValue overloads, each with its own
    // obsolete text.
    r.Class<BuildManifest>("TarvoEngine", "BuildManifest")
        .Field("json", &BuildManifest::json, kFieldPrivate, SerializeField{})
        .Field("values", &BuildManifest::values, kFieldPrivate | kFieldNotSerialized)
        .MessageMethods()
        .TARVO_METHOD(BuildManifest, Refresh, kMethodPrivate)
        .TARVO_METHOD(BuildManifest, LoadFromResources)
        .TARVO_METHOD(BuildManifest, Load)
        .TARVO_METHOD(BuildManifest, SetValue)
        .TARVO_METHOD(BuildManifest, SetValues)
        .Method<static_cast<GetWithDefault>(&BuildManifest::GetValue)>("GetValue", kMethodPublic, Obsolete{ ScriptTexts::kBuildManifestObsoleteWithDefault })
        .Method<static_cast<GetWithoutDefault>(&BuildManifest::GetValue)>("GetValue", kMethodPublic, Obsolete{ ScriptTexts::kBuildManifestObsolete })
        .TARVO_METHOD(BuildManifest, ClearValues)
        .TARVO_METHOD(BuildManifest, ToDictionary)
        .TARVO_METHOD(BuildManifest, ToJson)
        .TARVO_METHOD(BuildManifest, ToString)
        .TARVO_METHOD(BuildManifest, Serialize)
        .TARVO_METHOD(BuildManifest, Deserialize);
}
