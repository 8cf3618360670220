#pragma once
// "TarvoEngine.BuildManifest": an asset of key-value information about the
// build. The values are kept as JSON text, so the asset serializes as one
// string, and mirrored in a dictionary for lookups. A build may place one
// in the resources, where Load finds it.
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine
{
    class BuildManifest : public ScriptableObject
    {
        TARVO_CLASS_NAMED(BuildManifest, ScriptableObject, "BuildManifest", "TarvoEngine", kEngineImage)
    public:
        using Values = Dictionary<Ref<String>, Ref<ScriptObject>>;

        void Ctor();
        // The engine calls it when the asset is enabled (after loading).
        void OnEnable() { Refresh(); }

        // Parses the text; a dictionary at the top level becomes the values,
        // anything else leaves them. Returns what was parsed.
        Ref<ScriptObject> Refresh();

        // The asset at the path; a missing one is logged and replaced by a
        // new instance. An object of another class raises InvalidCastException.
        static Ref<BuildManifest> LoadFromResources(const Ref<String>& path);
        static Ref<BuildManifest> Load();

        // Each change rewrites the whole text.
        void SetValue(const Ref<String>& key, const Ref<ScriptObject>& value);
        void SetValues(const Ref<Values>& values);
        // The value's text, or the default's when the key is absent.
        Ref<String> GetValue(const Ref<String>& key, const Ref<ScriptObject>& defaultValue);
        // No text raises KeyNotFoundException naming the key.
        Ref<String> GetValue(const Ref<String>& key);
        void ClearValues();

        Ref<Values> ToDictionary() { return values; }
        Ref<String> ToJson();
        Ref<String> ToString();

        static Ref<String> Serialize(const Ref<ScriptObject>& value);
        static Ref<ScriptObject> Deserialize(const Ref<String>& json);

        Ref<String> json;
        Ref<Values> values;
    };
}

void RegisterBuildManifestScriptClasses(ScriptRegistration& r);
