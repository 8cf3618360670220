/*
 * Turns a name and a set of script values into a custom analytics event and hands it to the native
 * side. CustomEvent checks the name, fetches or makes the handler shared through s_Handler, then
 * sends either the name alone or a CustomEventData filled from the parameters. Filling runs
 * through Add, which walks the entries, and AddValue, which picks a typed add from the runtime
 * class of the value. Creation, adds, sends and destruction are thin wrappers over internal calls
 * bound by signature text. An event has to be created and filled before it is sent, and an
 * exception while filling means it is not sent.
 */
#include "Scripts/Engine/Analytics/Analytics.h"

#include "Platform/ScriptRuntime/Corlib/Boxing/ObjectMembers.h"
#include "Platform/ScriptRuntime/Corlib/Text/NumberParsing.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Platform/ScriptRuntime/Metadata/ScriptLookup.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Analytics/AnalyticsTexts.h"

namespace TarvoEngine::Analytics
{
    namespace
    {
        template<class V>
        V BoxedValue(const Ref<ScriptObject>& value)
        {
            return Unbox<V>(value);
        }

        // As the value would arrive through the decimal type: its seven
        // significant digits, so 0.1f is sent as 0.1.
        double SingleAsDecimalDouble(float value)
        {
            // NaN is the one value that differs from itself. An infinity passes that test but
            // gives NaN when subtracted from itself, so the second test catches it. Finite values
            // give 0 and go on.
            if (value != value || value - value != 0.0f)
                RaiseOverflowException();
            // Going through text drops the binary tail of the float: 0.1f becomes "0.1" and parses
            // to the double nearest 0.1, while a plain cast would give about 0.10000000149.
            return Double::Parse(Single::ToString(value, String::NewFromUTF8("G7")));
        }

        // Reads the class from the object, so the value must not be null; AddValue has dealt with
        // null before it can get here.
        [[noreturn]] void RaiseUnsupportedValue(const Ref<ScriptObject>& value)
        {
            const core::string typeName = ScriptLookup::GetTypeName(value.GetObject()->GetClass());
            Ref<String> message = Strings::Format(String::NewFromUTF8(AnalyticsTexts::kUnsupportedValueFormat), String::NewFromUTF8(typeName.c_str()));
            Raise(New<ArgumentException>(message));
        }
    }

    // Tests run from the special to the general: null first, because the later steps read the
    // object's class, then enums, then the type code. The bool results of the adds are dropped, so
    // a refused key does not stop the remaining entries.
    void CustomEventData::AddValue(const Ref<String>& key, const Ref<ScriptObject>& value)
    {
        if (value.IsNull())
        {
            AddString(key, String::NewFromUTF8(AnalyticsTexts::kNullValue));
            return;
        }
        const ScriptClass* klass = value.GetObject()->GetClass();
        // Enums leave here as their text, so HideFlags::DontSave is sent as the string "DontSave"
        // and does not reach the numeric cases below.
        if (ScriptLookup::IsEnum(klass))
        {
            AddString(key, ObjectToString(value));
            return;
        }
        // Each case must unbox to the exact C++ type of its code and call the add of the same
        // width and sign. Float and double share AddDouble, and an IntPtr goes out as text.
        switch (ScriptLookup::GetTypeCode(klass))
        {
            case kElementTypeString: AddString(key, Cast<String>(value)); break;
            case kElementTypeChar: AddChar(key, BoxedValue<char16_t>(value)); break;
            case kElementTypeI1: AddSByte(key, BoxedValue<int8_t>(value)); break;
            case kElementTypeU1: AddByte(key, BoxedValue<uint8_t>(value)); break;
            case kElementTypeI2: AddInt16(key, BoxedValue<int16_t>(value)); break;
            case kElementTypeU2: AddUInt16(key, BoxedValue<uint16_t>(value)); break;
            case kElementTypeI4: AddInt32(key, BoxedValue<int32_t>(value)); break;
            case kElementTypeU4: AddUInt32(key, BoxedValue<uint32_t>(value)); break;
            case kElementTypeI8: AddInt64(key, BoxedValue<int64_t>(value)); break;
            case kElementTypeU8: AddUInt64(key, BoxedValue<uint64_t>(value)); break;
            case kElementTypeBoolean: AddBool(key, BoxedValue<bool>(value)); break;
            case kElementTypeR4: AddDouble(key, SingleAsDecimalDouble(BoxedValue<float>(value))); break;
            case kElementTypeR8: AddDouble(key, BoxedValue<double>(value)); break;
            case kElementTypeIntPtr: AddString(key, ObjectToString(value)); break;
            // No break is needed, since the call does not return.
            default: RaiseUnsupportedValue(value);
        }
    }

    // Walks the entries with the enumerator and disposes it on both ways out, which takes the
    // place of a finally block. If a value raises, the entries before it are already in the native
    // event. A null eventData must be kept out by the caller, as CustomEvent does.
    void CustomEventData::Add(const Ref<EventParameters>& eventData)
    {
        Ref<Generic::IEnumerator<KeyValuePair<Ref<String>, Ref<ScriptObject>>>> entries = eventData->GetTypedEnumerator();
        // An enumerator need not implement IDisposable; the reference is then null, hence the
        // tests before each Dispose.
        Ref<IDisposable> disposable = As<IDisposable>(entries);
        try
        {
            while (entries->MoveNext())
            {
                const KeyValuePair<Ref<String>, Ref<ScriptObject>> entry = entries->get_TypedCurrent();
                AddValue(entry.key, entry.value);
            }
        }
        catch (...)
        {
            if (disposable)
                disposable->Dispose();
            // Rethrows the same exception, so the caller still sees the ArgumentException from
            // AddValue after the clean-up.
            throw;
        }
        // Stands outside the try block, so an exception from this Dispose does not lead to a
        // second one in the handler above.
        if (disposable)
            disposable->Dispose();
    }

    void CustomEventData::InternalCreate(const Ref<String>& name)
    {
        // The static is built on the first call and reused afterwards. The text must match the
        // class, method and parameter types of the script signature, because the native function
        // is found by it.
        static ICall<void(Ref<CustomEventData>, Ref<String>)> s_Call{ "TarvoEngine.Analytics.CustomEventData::InternalCreate(System.String)" };
        s_Call(this, name);
    }

    // Reached from both Dispose and Finalize, so the native function can be called more than once
    // for the same object.
    void CustomEventData::InternalDestroy()
    {
        static ICall<void(Ref<CustomEventData>)> s_Call{ "TarvoEngine.Analytics.CustomEventData::InternalDestroy()" };
        s_Call(this);
    }

// Defines one typed add. The method name is used twice, as the C++ member and, stringized, in the
// signature: AddBool with "System.Boolean" gives
// "TarvoEngine.Analytics.CustomEventData::AddBool(System.Boolean)".
#define TARVO_CUSTOM_EVENT_ADD(Name, Type, ScriptType)                                                                                \
    bool CustomEventData::Name(const Ref<String>& key, Type value)                                                                    \
    {                                                                                                                                 \
        static ICall<bool(Ref<CustomEventData>, Ref<String>, Type)> s_Call{ "TarvoEngine.Analytics.CustomEventData::" #Name            \
                                                                            "(System.String," ScriptType ")" };                       \
        return s_Call(this, key, value);                                                                                       \
    }

    // Written out by hand because its value is a reference taken by const reference, while the
    // macro takes its values by copy.
    bool CustomEventData::AddString(const Ref<String>& key, const Ref<String>& value)
    {
        static ICall<bool(Ref<CustomEventData>, Ref<String>, Ref<String>)> s_Call{ "TarvoEngine.Analytics.CustomEventData::AddString(System.String,System.String)" };
        return s_Call(this, key, value);
    }

    // The C++ type and the script type on a line must agree in size and sign: int8_t goes with
    // System.SByte, uint8_t with System.Byte.
    TARVO_CUSTOM_EVENT_ADD(AddBool, bool, "System.Boolean")
    TARVO_CUSTOM_EVENT_ADD(AddChar, char16_t, "System.Char")
    TARVO_CUSTOM_EVENT_ADD(AddByte, uint8_t, "System.Byte")
    TARVO_CUSTOM_EVENT_ADD(AddSByte, int8_t, "System.SByte")
    TARVO_CUSTOM_EVENT_ADD(AddInt16, int16_t, "System.Int16")
    TARVO_CUSTOM_EVENT_ADD(AddUInt16, uint16_t, "System.UInt16")
    TARVO_CUSTOM_EVENT_ADD(AddInt32, int32_t, "System.Int32")
    TARVO_CUSTOM_EVENT_ADD(AddUInt32, uint32_t, "System.UInt32")
    TARVO_CUSTOM_EVENT_ADD(AddInt64, int64_t, "System.Int64")
    TARVO_CUSTOM_EVENT_ADD(AddUInt64, uint64_t, "System.UInt64")
    TARVO_CUSTOM_EVENT_ADD(AddDouble, double, "System.Double")
#undef TARVO_CUSTOM_EVENT_ADD

    void TarvoAnalyticsHandler::InternalCreate()
    {
        static ICall<void(Ref<TarvoAnalyticsHandler>)> s_Call{ "TarvoEngine.Analytics.TarvoAnalyticsHandler::InternalCreate()" };
        s_Call(this);
    }

    void TarvoAnalyticsHandler::InternalDestroy()
    {
        static ICall<void(Ref<TarvoAnalyticsHandler>)> s_Call{ "TarvoEngine.Analytics.TarvoAnalyticsHandler::InternalDestroy()" };
        s_Call(this);
    }

    int32_t TarvoAnalyticsHandler::SendCustomEventName(const Ref<String>& customEventName)
    {
        static ICall<int32_t(Ref<TarvoAnalyticsHandler>, Ref<String>)> s_Call{
            "TarvoEngine.Analytics.TarvoAnalyticsHandler::SendCustomEventName(System.String)" };
        return s_Call(this, customEventName);
    }

    // Passes the whole script object; the native side reaches the event through its m_Ptr.
    int32_t TarvoAnalyticsHandler::SendCustomEvent(const Ref<CustomEventData>& eventData)
    {
        static ICall<int32_t(Ref<TarvoAnalyticsHandler>, Ref<CustomEventData>)> s_Call{
            "TarvoEngine.Analytics.TarvoAnalyticsHandler::SendCustomEvent(TarvoEngine.Analytics.CustomEventData)" };
        return s_Call(this, eventData);
    }

    int32_t Analytics::CustomEvent(const Ref<String>& customEventName, const Ref<EventParameters>& eventData)
    {
        // Comes before the handler is made, so a refused name causes no native call at all.
        if (Strings::IsNullOrEmpty(customEventName))
            Raise(New<ArgumentException>(String::NewFromUTF8(AnalyticsTexts::kEmptyEventName)));
        Ref<TarvoAnalyticsHandler> handler = s_Handler.Get();
        // Tests the reference, not m_Ptr: a handler made while analytics was unavailable is kept
        // and used again by later calls.
        if (handler.IsNull())
        {
            handler = New<TarvoAnalyticsHandler>();
            s_Handler = handler;
        }
        // Only a null collection takes this path. An empty one still creates an event and goes
        // through SendCustomEvent.
        if (eventData.IsNull())
            return handler->SendCustomEventName(customEventName);
        Ref<CustomEventData> data = New<CustomEventData>(customEventName);
        // If this raises, the send below is not reached.
        data->Add(eventData);
        return handler->SendCustomEvent(data);
    }
}

// Publishes the three classes to script under their names. InternalCreate, InternalDestroy and
// AddValue are left out of the method lists, so they are not registered as script methods. Both
// m_Ptr fields are marked as not serialized, since a native pointer has no meaning in another
// process.
void RegisterAnalyticsScriptClasses(ScriptRegistration& r)
{
    using namespace TarvoEngine::Analytics;
    const char* ns = "TarvoEngine.Analytics";
    r.Class<CustomEventData>(ns, "CustomEventData")
        .Field("m_Ptr", &CustomEventData::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .TARVO_METHOD(CustomEventData, Dispose)
        .TARVO_METHOD(CustomEventData, Add)
        .TARVO_METHOD(CustomEventData, AddString)
        .TARVO_METHOD(CustomEventData, AddBool)
        .TARVO_METHOD(CustomEventData, AddChar)
        .TARVO_METHOD(CustomEventData, AddByte)
        .TARVO_METHOD(CustomEventData, AddSByte)
        .TARVO_METHOD(CustomEventData, AddInt16)
        .TARVO_METHOD(CustomEventData, AddUInt16)
        .TARVO_METHOD(CustomEventData, AddInt32)
        .TARVO_METHOD(CustomEventData, AddUInt32)
        .TARVO_METHOD(CustomEventData, AddInt64)
        .TARVO_METHOD(CustomEventData, AddUInt64)
        .TARVO_METHOD(CustomEventData, AddDouble);
    r.Class<TarvoAnalyticsHandler>(ns, "TarvoAnalyticsHandler")
        .Field("m_Ptr", &TarvoAnalyticsHandler::m_Ptr, kFieldPrivate | kFieldNotSerialized)
        .TARVO_METHOD(TarvoAnalyticsHandler, Dispose)
        .TARVO_METHOD(TarvoAnalyticsHandler, SendCustomEventName)
        .TARVO_METHOD(TarvoAnalyticsHandler, SendCustomEvent);
    r.Class<Analytics>(ns, "Analytics").TARVO_METHOD(Analytics, CustomEvent);
}
