/*
 * Turns the listener entries stored with an event into calls that can be invoked. AddCallsTo walks
 * a group's entries, and for each complete one CreateRuntimeCall asks the event to resolve the
 * method, then picks the kind of call by argument mode. An object argument takes a longer path,
 * since its call class is a generic instance made at run time from the stored type name. An entry
 * that cannot be turned into a call yields null and is passed over without an error.
 */
#include "Scripts/Engine/Events/SerializedListener.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/Metadata/ScriptMetadata.h"
#include "Scripts/Engine/Events/TarvoEventBase.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"

namespace TarvoEngine::Events
{
    namespace
    {
        // Where assembly details begin in an assembly-qualified type name.
        const char* const kTypeNameDetailMarkers[] = { ", Version=", ", Culture=", ", PublicKeyToken=" };

        // A comma outside generic argument brackets starts the assembly part.
        bool HasAssemblyPart(const core::string& name)
        {
            // Depth counts open square brackets, so the commas between and inside generic
            // arguments are ignored. "Box`1[[Door, Game]]" has its comma at depth 2 and gives
            // false; "Door, Game" has it at depth 0 and gives true.
            int32_t depth = 0;
            for (const char c : name)
            {
                if (c == '[')
                    ++depth;
                else if (c == ']')
                    --depth;
                else if (c == ',' && depth == 0)
                    return true;
            }
            return false;
        }

        // An empty name and a name that finds no class both end at the engine Object class, which
        // is why the caller uses the result without a null test.
        const ScriptClass* ObjectTypeOf(const Ref<ListenerArgument>& arguments)
        {
            const ScriptClass* named = FindClassForListenerTypeName(arguments->m_ObjectArgTypeName);
            return named != nullptr ? named : Object::StaticClass();
        }
    }

    const ScriptClass* FindClassForListenerTypeName(const Ref<String>& name)
    {
        if (Strings::IsNullOrEmpty(name))
            return nullptr;
        const core::string text = name->ToUTF8();
        if (!HasAssemblyPart(text))
        {
            // A bare "Door" is tried first as "Door, " plus the engine image's display name. If
            // the image or the class is not found, control falls through to the lookup with the
            // name as stored.
            const ScriptImage* engine = ScriptImages::Find(kEngineImage);
            if (engine != nullptr)
                if (const ScriptClass* found = ScriptLookup::FindClassByTypeName((text + ", " + engine->GetDisplayName()).c_str()))
                    return found;
        }
        return ScriptLookup::FindClassByTypeName(text.c_str());
    }

    void ListenerArgument::StripTypeNameDetails()
    {
        if (Strings::IsNullOrEmpty(m_ObjectArgTypeName))
            return;
        const core::string text = m_ObjectArgTypeName->ToUTF8();
        // npos is the largest size_t, so std::min passes over markers that are absent and keeps
        // the earliest one present. "Door, Game, Version=1.0, Culture=neutral" becomes "Door,
        // Game". A second pass finds no marker and leaves the name alone, so running this on both
        // save and load does no harm.
        size_t cut = core::string::npos;
        for (const char* marker : kTypeNameDetailMarkers)
            cut = std::min(cut, text.find(marker));
        if (cut != core::string::npos)
            m_ObjectArgTypeName = String::NewFromUTF8(text.c_str(), cut);
    }

    void SerializedListener::Ctor() { m_Argument = New<ListenerArgument>(); }

    bool SerializedListener::IsComplete() const { return Object::op_Implicit(m_TargetObject) && !Strings::IsNullOrEmpty(m_Method); }

    Ref<ListenerCall> SerializedListener::CreateRuntimeCall(const Ref<TarvoEventBase>& event)
    {
        if (m_State == 0 || event.IsNull())
            return nullptr;
        const Ref<MethodInfo> method = event->ResolveListenerMethod(RefTo(this));
        if (method.IsNull())
            return nullptr;
        switch (m_ArgumentMode)
        {
            case ListenerArgumentMode::EventDefined:
                // The event builds this call itself, and m_Argument is not read; the
                // fixed-argument modes below copy their value out of m_Argument now, so a later
                // change to it does not reach a call already made.
                return event->CreateCallForMethod(m_TargetObject, method);
            case ListenerArgumentMode::Void:
                return New<DelegateListenerCall<>>(m_TargetObject, method);
            case ListenerArgumentMode::Object:
                return CreateObjectArgumentCall(m_TargetObject, method, m_Argument);
            case ListenerArgumentMode::Int:
                return New<BoundArgumentListenerCall<int32_t>>(m_TargetObject, method, m_Argument->m_IntArg);
            case ListenerArgumentMode::Float:
                return New<BoundArgumentListenerCall<float>>(m_TargetObject, method, m_Argument->m_FloatArg);
            case ListenerArgumentMode::String:
                return New<BoundArgumentListenerCall<Ref<String>>>(m_TargetObject, method, m_Argument->m_StringArg);
            case ListenerArgumentMode::Bool:
                return New<BoundArgumentListenerCall<bool>>(m_TargetObject, method, m_Argument->m_BoolArg);
            default:
                return nullptr;
        }
    }

    Ref<ListenerCall> SerializedListener::CreateObjectArgumentCall(const Ref<Object>& target, const Ref<MethodInfo>& method, const Ref<ListenerArgument>& arguments)
    {
        const ScriptClass* objectType = ObjectTypeOf(arguments);
        // Value types have no form here: only reference forms share code.
        if (objectType->IsValueType())
            return nullptr;
        const ScriptClass* callClass = ScriptGenerics::MakeInstance(GetMetadata(SharedBoundArgumentCall::StaticClass())->genericDefinition, &objectType, 1);
        if (callClass == nullptr)
            return nullptr;
        // Only a live object has its class tested, which also keeps GetClass from being reached
        // through a null reference. With a type name for Camera and a stored Light, the call is
        // still created but passes null.
        Ref<ScriptObject> argument = arguments->m_ObjectArg;
        if (Object::op_Implicit(arguments->m_ObjectArg) && !argument->GetClass()->IsSubclassOf(objectType, true))
            argument = nullptr;
        // Every reference form has the shared form's layout and code.
        Ref<SharedBoundArgumentCall> call = Ref<SharedBoundArgumentCall>::FromObject(NewObjectWithoutConstructor(callClass));
        // The object was allocated as callClass with no constructor run, so it must not be used
        // before this line. callClass is handed over as well because the C++ type names just the
        // shared form.
        ScriptConstruction::Construct<SharedBoundArgumentCall>(call.operator->(), callClass, Ref<ScriptObject>(target), method, argument);
        return call;
    }

    void SerializedListenerGroup::AddCallsTo(const Ref<ListenerCallList>& list, const Ref<TarvoEventBase>& event)
    {
        // Calls are appended and nothing is cleared first, so filling the same list twice would
        // run each listener twice unless ClearSerializedCalls comes between.
        for (int32_t i = 0; i < m_Entries->get_Count(); ++i)
        {
            const Ref<SerializedListener> entry = m_Entries->get_Item(i);
            if (!entry->IsComplete())
                continue;
            const Ref<ListenerCall> call = entry->CreateRuntimeCall(event);
            if (!call.IsNull())
                list->AddSerializedCall(call);
        }
    }
}
