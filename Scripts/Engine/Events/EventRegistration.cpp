#include "Scripts/Engine/Events/EventRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptAttributes.h"
#include "Scripts/Engine/Events/TarvoEvent.h"

namespace TarvoEngine::Events
{
    namespace
    {
        using Shared = Ref<ScriptObject>;

        void RegisterActions(ScriptRegistration& r)
        {
            ScriptClassBuilder<TarvoAction<>> action = r.Class<TarvoAction<>>(kEventsNamespace, "TarvoAction");
            action.Parent<MulticastDelegate>().Sealed();
            TarvoAction<>::RegisterScriptMembers(action);
            RegisterSharedDelegateDefinition(r, kEventsNamespace, "TarvoAction", 1, &TarvoAction<Shared>::StaticClass);
            RegisterSharedDelegateDefinition(r, kEventsNamespace, "TarvoAction", 2, &TarvoAction<Shared, Shared>::StaticClass);
            RegisterSharedDelegateDefinition(r, kEventsNamespace, "TarvoAction", 3, &TarvoAction<Shared, Shared, Shared>::StaticClass);
            RegisterSharedDelegateDefinition(r, kEventsNamespace, "TarvoAction", 4, &TarvoAction<Shared, Shared, Shared, Shared>::StaticClass);
        }

        void RegisterCalls(ScriptRegistration& r)
        {
            r.Class<ListenerCall>(kEventsNamespace, "ListenerCall")
                .Method<&ListenerCall::InvokeWithArguments>("InvokeWithArguments")
                .Method<&ListenerCall::Matches>("Matches")
                .Method<&ListenerCall::IsTargetAlive>("IsTargetAlive", kMethodFamily);
            ScriptClassBuilder<DelegateListenerCall<>> call = r.Class<DelegateListenerCall<>>(kEventsNamespace, "DelegateListenerCall");
            DelegateListenerCall<>::RegisterScriptMembers(call);
            r.GenericDefinition(kEventsNamespace, "DelegateListenerCall", 1, 0, &DelegateListenerCall<Shared>::StaticClass);
            r.GenericDefinition(kEventsNamespace, "DelegateListenerCall", 2, 0, &DelegateListenerCall<Shared, Shared>::StaticClass);
            r.GenericDefinition(kEventsNamespace, "DelegateListenerCall", 3, 0, &DelegateListenerCall<Shared, Shared, Shared>::StaticClass);
            r.GenericDefinition(kEventsNamespace, "DelegateListenerCall", 4, 0, &DelegateListenerCall<Shared, Shared, Shared, Shared>::StaticClass);
            r.GenericDefinition(kEventsNamespace, "BoundArgumentListenerCall", 1, 0, &SharedBoundArgumentCall::StaticClass);
            r.Class<ListenerCallList>(kEventsNamespace, "ListenerCallList")
                .Field("serializedCalls", &ListenerCallList::serializedCalls, kFieldPrivate | kFieldInitOnly)
                .Field("runtimeCalls", &ListenerCallList::runtimeCalls, kFieldPrivate | kFieldInitOnly)
                .Field("executionSnapshot", &ListenerCallList::executionSnapshot, kFieldPrivate | kFieldInitOnly)
                .Field("needsUpdate", &ListenerCallList::needsUpdate, kFieldPrivate);
        }

        void RegisterSerializedListeners(ScriptRegistration& r)
        {
            r.Class<ListenerArgumentMode>(kEventsNamespace, "ListenerArgumentMode")
                .Value("EventDefined", ListenerArgumentMode::EventDefined)
                .Value("Void", ListenerArgumentMode::Void)
                .Value("Object", ListenerArgumentMode::Object)
                .Value("Int", ListenerArgumentMode::Int)
                .Value("Float", ListenerArgumentMode::Float)
                .Value("String", ListenerArgumentMode::String)
                .Value("Bool", ListenerArgumentMode::Bool);
            r.Class<ListenerArgument>(kEventsNamespace, "ListenerArgument")
                .Serializable()
                .Implements<ISerializationCallbackReceiver>()
                .Field("m_ObjectArg", &ListenerArgument::m_ObjectArg, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "objectArgument" })
                .Field("m_ObjectArgTypeName", &ListenerArgument::m_ObjectArgTypeName, kFieldPrivate, SerializeField{},
                    FormerlySerializedAs{ "objectArgumentAssemblyTypeName" })
                .Field("m_IntArg", &ListenerArgument::m_IntArg, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "intArgument" })
                .Field("m_FloatArg", &ListenerArgument::m_FloatArg, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "floatArgument" })
                .Field("m_StringArg", &ListenerArgument::m_StringArg, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "stringArgument" })
                .Field("m_BoolArg", &ListenerArgument::m_BoolArg, kFieldPrivate, SerializeField{})
                .Method<&ListenerArgument::get_objectArgument>("get_objectArgument")
                .Method<&ListenerArgument::get_objectArgumentAssemblyTypeName>("get_objectArgumentAssemblyTypeName")
                .Method<&ListenerArgument::get_intArgument>("get_intArgument")
                .Method<&ListenerArgument::get_floatArgument>("get_floatArgument")
                .Method<&ListenerArgument::get_stringArgument>("get_stringArgument")
                .Method<&ListenerArgument::get_boolArgument>("get_boolArgument")
                .Method<&ListenerArgument::OnBeforeSerialize>("OnBeforeSerialize")
                .Method<&ListenerArgument::OnAfterDeserialize>("OnAfterDeserialize");
            r.Class<SerializedListener>(kEventsNamespace, "SerializedListener")
                .Serializable()
                .Field("m_TargetObject", &SerializedListener::m_TargetObject, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "instance" })
                .Field("m_Method", &SerializedListener::m_Method, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "methodName" })
                .Field("m_ArgumentMode", &SerializedListener::m_ArgumentMode, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "mode" })
                .Field("m_Argument", &SerializedListener::m_Argument, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "arguments" })
                .Field("m_State", &SerializedListener::m_State, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "m_Enabled" },
                    FormerlySerializedAs{ "enabled" })
                .Method<&SerializedListener::get_target>("get_target")
                .Method<&SerializedListener::get_methodName>("get_methodName")
                .Method<&SerializedListener::get_mode>("get_mode")
                .Method<&SerializedListener::get_arguments>("get_arguments")
                .Method<&SerializedListener::IsComplete>("IsComplete")
                .Method<&SerializedListener::CreateRuntimeCall>("CreateRuntimeCall");
            r.Class<SerializedListenerGroup>(kEventsNamespace, "SerializedListenerGroup")
                .Serializable()
                .Field("m_Entries", &SerializedListenerGroup::m_Entries, kFieldPrivate, SerializeField{}, FormerlySerializedAs{ "m_Listeners" })
                .Method<&SerializedListenerGroup::AddCallsTo>("AddCallsTo");
        }

        void RegisterEvents(ScriptRegistration& r)
        {
            r.Class<TarvoEventBase>(kEventsNamespace, "TarvoEventBase")
                .Serializable()
                .Implements<ISerializationCallbackReceiver>()
                .Field("callList", &TarvoEventBase::callList, kFieldPrivate)
                .Field("m_SerializedListeners", &TarvoEventBase::m_SerializedListeners, kFieldPrivate, SerializeField{},
                    FormerlySerializedAs{ "m_PersistentListeners" })
                .Field("m_EventTypeName", &TarvoEventBase::m_EventTypeName, kFieldPrivate, SerializeField{})
                .Field("stale", &TarvoEventBase::stale, kFieldPrivate)
                .Method<&TarvoEventBase::FindMethodForEventArguments>("FindMethodForEventArguments", kMethodFamily)
                .Method<&TarvoEventBase::CreateCallForMethod>("CreateCallForMethod", kMethodFamily)
                .Method<&TarvoEventBase::OnBeforeSerialize>("OnBeforeSerialize")
                .Method<&TarvoEventBase::OnAfterDeserialize>("OnAfterDeserialize")
                .Method<&TarvoEventBase::ToString>("ToString");
            ScriptClassBuilder<TarvoEvent<>> event = r.Class<TarvoEvent<>>(kEventsNamespace, "TarvoEvent");
            TarvoEvent<>::RegisterScriptMembers(event);
            r.GenericDefinition(kEventsNamespace, "TarvoEvent", 1, kTypeSerializable, &TarvoEvent<Shared>::StaticClass);
            r.GenericDefinition(kEventsNamespace, "TarvoEvent", 2, kTypeSerializable, &TarvoEvent<Shared, Shared>::StaticClass);
            r.GenericDefinition(kEventsNamespace, "TarvoEvent", 3, kTypeSerializable, &TarvoEvent<Shared, Shared, Shared>::StaticClass);
            r.GenericDefinition(kEventsNamespace, "TarvoEvent", 4, kTypeSerializable, &TarvoEvent<Shared, Shared, Shared, Shared>::StaticClass);
        }
    }
}

void RegisterEventScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine::Events;
    RegisterActions(r);
    RegisterCalls(r);
    RegisterSerializedListeners(r);
    RegisterEvents(r);
}
