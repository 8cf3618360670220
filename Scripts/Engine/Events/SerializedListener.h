#pragma once
// The listeners stored with an event in its owner's serialized fields: a
// target engine object, a method name, an argument mode and a fixed argument.
// They become calls at the event's first invocation after loading.
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Engine/Events/ListenerCall.h"
#include "Scripts/Engine/SerializationCallbackReceiver.h"

namespace TarvoEngine::Events
{
    class ListenerCallList;
    class TarvoEventBase;

    // What a serialized listener passes to its method.
    enum class ListenerArgumentMode : int32_t
    {
        EventDefined = 0, // the event's own arguments
        Void = 1,         // none
        Object = 2,       // m_ObjectArg, as the class m_ObjectArgTypeName names
        Int = 3,
        Float = 4,
        String = 5,
        Bool = 6
    };

    // The fixed argument of a serialized listener.
    class ListenerArgument : public ScriptObject, public ISerializationCallbackReceiver
    {
        TARVO_CLASS_NAMED(ListenerArgument, ScriptObject, "ListenerArgument", kEventsNamespace, kEngineImage, ISerializationCallbackReceiver)
    public:
        Ref<Object> get_objectArgument() const { return m_ObjectArg; }
        Ref<String> get_objectArgumentAssemblyTypeName() const { return m_ObjectArgTypeName; }
        int32_t get_intArgument() const { return m_IntArg; }
        float get_floatArgument() const { return m_FloatArg; }
        Ref<String> get_stringArgument() const { return m_StringArg; }
        bool get_boolArgument() const { return m_BoolArg; }

        // Cuts the type name before the first assembly detail (version,
        // culture, public key), so that data written by another build of an
        // assembly still names the class.
        void StripTypeNameDetails();
        void OnBeforeSerialize() override { StripTypeNameDetails(); }
        void OnAfterDeserialize() override { StripTypeNameDetails(); }

        Ref<Object> m_ObjectArg;
        Ref<String> m_ObjectArgTypeName;
        int32_t m_IntArg = 0;
        float m_FloatArg = 0;
        Ref<String> m_StringArg;
        bool m_BoolArg = false;
    };

    class SerializedListener : public ScriptObject
    {
        TARVO_CLASS_NAMED(SerializedListener, ScriptObject, "SerializedListener", kEventsNamespace, kEngineImage)
    public:
        void Ctor();

        Ref<Object> get_target() const { return m_TargetObject; }
        Ref<String> get_methodName() const { return m_Method; }
        ListenerArgumentMode get_mode() const { return m_ArgumentMode; }
        Ref<ListenerArgument> get_arguments() const { return m_Argument; }

        // The target is alive and a method is named.
        bool IsComplete() const;
        // Null for a disabled entry, a null event, no matching method or an
        // unknown mode.
        Ref<ListenerCall> CreateRuntimeCall(const Ref<TarvoEventBase>& event);
        // A call bound to the argument's object, of the form for the class
        // its type name names (the engine Object class when none); an object
        // of another class is passed as null.
        static Ref<ListenerCall> CreateObjectArgumentCall(const Ref<Object>& target, const Ref<MethodInfo>& method, const Ref<ListenerArgument>& arguments);

        Ref<Object> m_TargetObject;
        Ref<String> m_Method;
        ListenerArgumentMode m_ArgumentMode = ListenerArgumentMode::EventDefined;
        Ref<ListenerArgument> m_Argument;
        // 0 disabled; 1 and 2 enabled.
        int32_t m_State = 2;
    };

    class SerializedListenerGroup : public ScriptObject
    {
        TARVO_CLASS_NAMED(SerializedListenerGroup, ScriptObject, "SerializedListenerGroup", kEventsNamespace, kEngineImage)
    public:
        void Ctor() { m_Entries = New<List<Ref<SerializedListener>>>(); }
        // The call of each complete entry that yields one, in order, into
        // list's serialized calls.
        void AddCallsTo(const Ref<ListenerCallList>& list, const Ref<TarvoEventBase>& event);

        Ref<List<Ref<SerializedListener>>> m_Entries;
    };

    // The class an event's stored type name names, looked up in the engine's
    // assembly first when the name has no assembly part; null when none.
    // Never raises.
    const ScriptClass* FindClassForListenerTypeName(const Ref<String>& name);
}
