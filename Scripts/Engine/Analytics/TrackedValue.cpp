/*
 * Works out the value of one tracked parameter and a hash over the names of a whole list. GetValue
 * either returns the fixed string or walks the path from the target, reading a property or a field
 * for each part. The hash depends on names and their order, not on values, so it tells a changed
 * set of keys from changed contents.
 */
#include "Scripts/Engine/Analytics/TrackedValue.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Helpers/ScriptMemberValues.h"

namespace TarvoEngine::Analytics
{
    namespace
    {
        // A getter that raises NullReferenceException counts as no property,
        // as reflection's lookup of a missing property would have raised it.
        bool TryReadTrackedProperty(const Ref<ScriptObject>& object, const char* name, Ref<ScriptObject>& value)
        {
            // Only a null reference is turned into false; an exception of another type leaves
            // GetValue and reaches its caller.
            try
            {
                return TryReadScriptProperty(object, name, value);
            }
            catch (NullReferenceException*)
            {
                HandledScriptException handled;
                return false;
            }
        }
    }

    Ref<ScriptObject> TrackedValue::GetValue()
    {
        // Comes first, so a static entry works with a null or destroyed target and with no path.
        if (isStatic)
            return staticValue;
        Ref<ScriptObject> current = target;
        for (const Ref<String>& part : Strings::Split(path, u'.'))
        {
            // Tested before each part, not after the last one: a null in the middle raises, while
            // a null found by the final part is returned as the value.
            if (current.IsNull())
                RaiseNullReferenceException();
            const core::string member = ScriptStringToUTF8(part);
            Ref<ScriptObject> next;
            // The field is looked up only when the property read gave false, so a property hides a
            // field of the same name.
            if (!TryReadTrackedProperty(current, member.c_str(), next) && !TryReadScriptField(current, member.c_str(), next))
                RaiseNullReferenceException();
            current = next;
        }
        return current;
    }

    int32_t TrackedValueList::GetHashCode()
    {
        int32_t hash = 17;
        for (const Ref<TrackedValue>& entry : list)
        {
            const Ref<String> name = entry->name;
            if (name.IsNull())
                RaiseNullReferenceException();
            // Order counts: names hashing to 1 and 2 give (17 × 23 + 1) × 23 + 2 = 9018, and
            // swapped they give 9040.
            hash = hash * 23 + ObjectGetHashCode(name);
        }
        return hash;
    }
}

void RegisterTrackedValueScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine::Analytics;
    const char* ns = "TarvoEngine.Analytics";
    // The fields are private to scripts, so SerializeField is given on each one; scripts go
    // through the accessors.
    r.Class<TrackedValue>(ns, "TrackedValue")
        .Serializable()
        .Field("name", &TrackedValue::name, kFieldPrivate, SerializeField{})
        .Field("target", &TrackedValue::target, kFieldPrivate, SerializeField{})
        .Field("path", &TrackedValue::path, kFieldPrivate, SerializeField{})
        .Field("isStatic", &TrackedValue::isStatic, kFieldPrivate, SerializeField{})
        .Field("staticValue", &TrackedValue::staticValue, kFieldPrivate, SerializeField{})
        .TARVO_METHOD(TrackedValue, get_name)
        .TARVO_METHOD(TrackedValue, set_name)
        .TARVO_METHOD(TrackedValue, get_target)
        .TARVO_METHOD(TrackedValue, set_target)
        .TARVO_METHOD(TrackedValue, get_path)
        .TARVO_METHOD(TrackedValue, set_path)
        .TARVO_METHOD(TrackedValue, get_isStatic)
        .TARVO_METHOD(TrackedValue, set_isStatic)
        .TARVO_METHOD(TrackedValue, get_staticValue)
        .TARVO_METHOD(TrackedValue, set_staticValue)
        .TARVO_METHOD(TrackedValue, GetValue);
    r.Class<TrackedValueList>(ns, "TrackedValueList")
        .Serializable()
        .Field("list", &TrackedValueList::list, kFieldPrivate, SerializeField{})
        .TARVO_METHOD(TrackedValueList, GetHashCode);
}
