/*
 * Turns the serialized listeners of an event into calls and finds the methods those listeners
 * name. Nothing is built when data arrives: deserialization drops the old serialized calls and
 * sets the stale flag, and the next invocation rebuilds them. A lookup goes from argument mode to
 * a list of parameter types, then up the target's class chain, where a method must both accept the
 * types and agree with them on being primitive. A failed search yields null, while a null target
 * or name raises.
 */
#include "Scripts/Engine/Events/TarvoEventBase.h"

#include <cstring>
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine::Events
{
    namespace
    {
        bool IsPrimitive(const ScriptClass* klass) { return Type::Of(klass)->get_IsPrimitive(); }

        // What the base library's default binder lets pass: the class
        // itself, a derived class or interface implementation, and anything
        // for a parameter of the root object class (boxed).
        bool Accepts(const ScriptClass* parameter, const ScriptClass* argument, bool exactOnly)
        {
            if (parameter == argument)
                return true;
            // An int32 argument passes here for a root object parameter, but PrimitivesAgree
            // refuses that pair later, so such a method ends up unused.
            if (exactOnly || argument->IsValueType())
                return !exactOnly && parameter == ScriptObject::StaticClass();
            return argument->IsSubclassOf(parameter, true);
        }

        bool TakesTypes(const ScriptMethodInfo* method, const ScriptClass* const* types, int32_t count, bool exactOnly)
        {
            // With count 0 the loop below never reads types, so the Void mode can pass null for
            // it.
            if (method->GetParameterCount() != count)
                return false;
            for (int32_t i = 0; i < count; ++i)
                if (method->parameters[i].byRef || !Accepts(method->parameters[i].type, types[i], exactOnly))
                    return false;
            return true;
        }

        // The instance method of klass (own, then the bases' non-private
        // ones) that the lookup by name and parameter types finds: an exact
        // match before one the parameters only accept.
        const ScriptMethodInfo* LookUpInstanceMethod(const ScriptClass* klass, const char* name, const ScriptClass* const* types, int32_t count)
        {
            // The whole chain is searched for an exact match before any loose one is considered.
            // For an int32, a visible base method taking int32 therefore beats a derived one of
            // the same name taking object.
            for (const bool exactOnly : { true, false })
                for (const ScriptClass* current = klass; current != nullptr; current = current->parent)
                    if (const ScriptClassMetadata* metadata = GetMetadata(current))
                        for (const ScriptMethodInfo* method : metadata->methods)
                            if (!method->IsStatic() && strcmp(method->name, name) == 0 &&
                                (current == klass || (method->attributes & kMethodAccessMask) != kMethodPrivate) && TakesTypes(method, types, count, exactOnly))
                                return method;
            return nullptr;
        }

        bool PrimitivesAgree(const ScriptMethodInfo* method, const ScriptClass* const* types)
        {
            // Indexing types by the method's own parameter count relies on TakesTypes having
            // matched the two counts already.
            for (int32_t i = 0; i < method->GetParameterCount(); ++i)
                if (IsPrimitive(method->parameters[i].type) != IsPrimitive(types[i]))
                    return false;
            return true;
        }
    }

    void TarvoEventBase::Ctor()
    {
        // The stale flag keeps its initial true, so listeners put into the new group before the
        // first invocation still become calls.
        callList = New<ListenerCallList>();
        m_SerializedListeners = New<SerializedListenerGroup>();
        SetEventTypeName();
    }

    void TarvoEventBase::SetEventTypeName() { m_EventTypeName = String::NewFromUTF8(ScriptLookup::GetAssemblyQualifiedName(GetClass()).c_str()); }

    void TarvoEventBase::RebuildSerializedCallsIfStale()
    {
        if (!stale)
            return;
        // The flag is cleared only after the calls were added; if adding raises, the event stays
        // stale and the next invocation tries again.
        m_SerializedListeners->AddCallsTo(callList, RefTo(this));
        stale = false;
    }

    void TarvoEventBase::MarkSerializedCallsStale()
    {
        // Cleared right away because the rebuild only adds to the list. Runtime calls stay.
        callList->ClearSerializedCalls();
        stale = true;
    }

    void TarvoEventBase::OnAfterDeserialize()
    {
        MarkSerializedCallsStale();
        // Replaces whatever name the data held with that of the object's actual class.
        SetEventTypeName();
    }

    Ref<MethodInfo> TarvoEventBase::ResolveListenerMethod(const Ref<SerializedListener>& entry)
    {
        // A missing, empty or unknown type name falls back to the engine Object class. The result
        // matters only in Object mode, as the other modes ignore it.
        const ScriptClass* objectType = Object::StaticClass();
        if (!Strings::IsNullOrEmpty(entry->m_Argument->m_ObjectArgTypeName))
            if (const ScriptClass* named = FindClassForListenerTypeName(entry->m_Argument->m_ObjectArgTypeName))
                objectType = named;
        return ResolveMethodForMode(entry->m_Method, entry->m_TargetObject, entry->m_ArgumentMode, objectType);
    }

    Ref<MethodInfo> TarvoEventBase::ResolveMethodForMode(const Ref<String>& name, const Ref<ScriptObject>& target, ListenerArgumentMode mode, const ScriptClass* objectType)
    {
        const ScriptClass* type = nullptr;
        switch (mode)
        {
            case ListenerArgumentMode::EventDefined:
                return FindMethodForEventArguments(name, target);
            case ListenerArgumentMode::Void:
                return FindCompatibleMethod(target, name, nullptr, 0);
            case ListenerArgumentMode::Object:
                type = objectType != nullptr ? objectType : Object::StaticClass();
                break;
            case ListenerArgumentMode::Int:
                type = ScriptTypeTraits<int32_t>::Class();
                break;
            case ListenerArgumentMode::Float:
                type = ScriptTypeTraits<float>::Class();
                break;
            case ListenerArgumentMode::String:
                type = String::StaticClass();
                break;
            case ListenerArgumentMode::Bool:
                type = ScriptTypeTraits<bool>::Class();
                break;
            default:
                return nullptr;
        }
        return FindCompatibleMethod(target, name, &type, 1);
    }

    Ref<MethodInfo> TarvoEventBase::FindCompatibleMethod(const Ref<ScriptObject>& target, const Ref<String>& name, const ScriptClass* const* types, int32_t count)
    {
        if (target.IsNull() || name.IsNull())
            RaiseNullReferenceException();
        const core::string text = name->ToUTF8();
        // Each lookup already climbs to the bases, yet starting again at every base has two
        // effects: a match refused by PrimitivesAgree no longer hides one further up, and a base's
        // private methods become candidates once the search starts at that base.
        for (const ScriptClass* t = target->GetClass(); t != nullptr && t != ScriptObject::StaticClass(); t = t->parent)
            if (const ScriptMethodInfo* method = LookUpInstanceMethod(t, text.c_str(), types, count))
                if (PrimitivesAgree(method, types))
                    return MethodInfo::Of(method);
        return nullptr;
    }

    Ref<String> TarvoEventBase::ToString()
    {
        const core::string typeName = ScriptLookup::GetTypeName(GetClass());
        return String::NewFromUTF8((typeName + " " + typeName).c_str());
    }
}
