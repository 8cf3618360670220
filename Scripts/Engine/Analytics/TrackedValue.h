#pragma once
// "TarvoEngine.Analytics.TrackedValue" and "TrackedValueList": the
// parameters an AnalyticsTracker sends, each read from an engine object by
// a path of member names or given as a fixed value.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/EngineObject.h"

class ScriptRegistration;

namespace TarvoEngine::Analytics
{
    class TrackedValue : public ScriptObject
    {
        TARVO_CLASS_NAMED(TrackedValue, ScriptObject, "TrackedValue", "TarvoEngine.Analytics", kEngineImage)
    public:
        Ref<String> get_name() const { return name; }
        void set_name(const Ref<String>& value) { name = value; }
        Ref<Object> get_target() const { return target; }
        void set_target(const Ref<Object>& value) { target = value; }
        Ref<String> get_path() const { return path; }
        void set_path(const Ref<String>& value) { path = value; }
        bool get_isStatic() const { return isStatic; }
        void set_isStatic(bool value) { isStatic = value; }
        Ref<String> get_staticValue() const { return staticValue; }
        void set_staticValue(const Ref<String>& value) { staticValue = value; }

        // The fixed value when static; otherwise target, then for each part
        // of the path (full stops between them) the property of that name or,
        // when there is none, the field. A part naming neither, or a null
        // object on the way, raises NullReferenceException.
        Ref<ScriptObject> GetValue();

        // The parameter's key.
        Ref<String> name;
        // Where the path starts.
        Ref<Object> target;
        Ref<String> path;
        bool isStatic = false;
        Ref<String> staticValue;
    };

    class TrackedValueList : public ScriptObject
    {
        TARVO_CLASS_NAMED(TrackedValueList, ScriptObject, "TrackedValueList", "TarvoEngine.Analytics", kEngineImage)
    public:
        void Ctor() { list = New<List<Ref<TrackedValue>>>(); }

        // 17, then hash × 23 + the hash of each entry's name in order
        // (wrapping); a null name raises NullReferenceException.
        int32_t GetHashCode();

        Ref<List<Ref<TrackedValue>>> list;
    };
}

void RegisterTrackedValueScriptClasses(ScriptRegistration& r);
