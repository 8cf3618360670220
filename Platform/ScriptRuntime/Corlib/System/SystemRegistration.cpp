/*
 * Describes the System classes to the script runtime, tying each script name and namespace to a
 * native type, its fields and its methods. RegisterSystemScriptClasses is the entry point: it
 * registers the short classes itself and hands the longer ones to the helpers above it, all of
 * which write to the same ScriptRegistration. A native member that is not listed in such a chain
 * is not registered here. The definition of Obsolete::Initialise also lives here, turning a tag's
 * text into the message of an attribute object.
 */
#include "Platform/ScriptRuntime/Corlib/System/SystemRegistration.h"

#include "Platform/ScriptRuntime/Corlib/Delegates/DelegateRegistration.h"
#include "Platform/ScriptRuntime/Corlib/System/AppDomain.h"
#include "Platform/ScriptRuntime/Corlib/System/AttributeUsageAttribute.h"
#include "Platform/ScriptRuntime/Corlib/System/DateTime.h"
#include "Platform/ScriptRuntime/Corlib/System/Interlocked.h"
#include "Platform/ScriptRuntime/Corlib/System/ObsoleteAttribute.h"
#include "Platform/ScriptRuntime/Corlib/System/ScriptArithmetic.h"
#include "Platform/ScriptRuntime/Corlib/System/ScriptGC.h"
#include "Platform/ScriptRuntime/Corlib/System/Stopwatch.h"
#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"

// Fills in the message directly, without going through Ctor. The cast is unchecked, so the object
// must be an ObsoleteAttribute, the class that AttributeClass names for this tag. The tag's C
// string is turned into a script string here.
void Obsolete::Initialise(ScriptObject* attribute, const ScriptAttributeRecord& record)
{
    static_cast<ObsoleteAttribute*>(attribute)->m_Message = String::NewFromUTF8(record.text);
}

namespace
{
    void RegisterAttributeUsage(ScriptRegistration& r)
    {
        // The builder is kept in a variable because the values are added one at a time in the loop
        // below.
        ScriptClassBuilder<AttributeTargets> targets = r.Class<AttributeTargets>("System", "AttributeTargets");
        // Each script name is paired with the enumerator of the same name; a new target needs a
        // row here before script code can find it by name.
        const std::pair<const char*, AttributeTargets> values[] = {
            { "Assembly", AttributeTargets::Assembly }, { "Module", AttributeTargets::Module }, { "Class", AttributeTargets::Class },
            { "Struct", AttributeTargets::Struct }, { "Enum", AttributeTargets::Enum }, { "Constructor", AttributeTargets::Constructor },
            { "Method", AttributeTargets::Method }, { "Property", AttributeTargets::Property }, { "Field", AttributeTargets::Field },
            { "Event", AttributeTargets::Event }, { "Interface", AttributeTargets::Interface }, { "Parameter", AttributeTargets::Parameter },
            { "Delegate", AttributeTargets::Delegate }, { "ReturnValue", AttributeTargets::ReturnValue },
            { "GenericParameter", AttributeTargets::GenericParameter }, { "All", AttributeTargets::All },
        };
        for (const auto& [name, value] : values)
            targets.Value(name, value);
        // Script properties appear as their accessor methods, with the get_ and set_ prefixes.
        // ValidOn has only a getter registered, whereas AllowMultiple and Inherited have both.
        r.Class<AttributeUsageAttribute>("System", "AttributeUsageAttribute").Parent<Attribute>().Sealed()
            .Method<&AttributeUsageAttribute::Ctor>(".ctor")
            .Method<&AttributeUsageAttribute::get_ValidOn>("get_ValidOn")
            .Method<&AttributeUsageAttribute::get_AllowMultiple>("get_AllowMultiple")
            .Method<&AttributeUsageAttribute::set_AllowMultiple>("set_AllowMultiple")
            .Method<&AttributeUsageAttribute::get_Inherited>("get_Inherited")
            .Method<&AttributeUsageAttribute::set_Inherited>("set_Inherited");
        // The script name of the field is "_message", not the C++ name, and it is flagged private;
        // get_Message is the registered way to read it.
        r.Class<ObsoleteAttribute>("System", "ObsoleteAttribute").Parent<Attribute>().Sealed()
            .Field("_message", &ObsoleteAttribute::m_Message, kFieldPrivate)
            .Method<&ObsoleteAttribute::Ctor>(".ctor")
            .Method<&ObsoleteAttribute::get_Message>("get_Message");
    }

    // Several methods share one script name, so a caller has to pick by parameter types, as in a
    // lookup of "Increment" with an int parameter.
    void RegisterInterlocked(ScriptRegistration& r)
    {
        // The casts choose one C++ overload each, since the bare name would be ambiguous as a
        // template argument. References are registered once, with the templates instantiated for
        // ScriptObject. The first parameter is a C++ reference, which becomes a by-reference
        // script parameter, so changing it to a plain value would break the atomic update.
        r.Class<Interlocked>("System.Threading", "Interlocked").Sealed()
            .Method<static_cast<int32_t (*)(int32_t&, int32_t, int32_t)>(&Interlocked::CompareExchange)>("CompareExchange")
            .Method<static_cast<int64_t (*)(int64_t&, int64_t, int64_t)>(&Interlocked::CompareExchange)>("CompareExchange")
            .Method<&Interlocked::CompareExchange<ScriptObject>>("CompareExchange")
            .Method<static_cast<int32_t (*)(int32_t&, int32_t)>(&Interlocked::Exchange)>("Exchange")
            .Method<static_cast<int64_t (*)(int64_t&, int64_t)>(&Interlocked::Exchange)>("Exchange")
            .Method<&Interlocked::Exchange<ScriptObject>>("Exchange")
            .Method<static_cast<int32_t (*)(int32_t&)>(&Interlocked::Increment)>("Increment")
            .Method<static_cast<int64_t (*)(int64_t&)>(&Interlocked::Increment)>("Increment");
    }

    void RegisterStopwatch(ScriptRegistration& r)
    {
        // Frequency is an ordinary mutable variable in C++; kFieldInitOnly is what marks it as
        // read-only in the metadata. get_ElapsedMilliseconds divides by Frequency / 1000, so a
        // changed value would distort its results.
        r.Class<Stopwatch>("System.Diagnostics", "Stopwatch")
            .Field("Frequency", &Stopwatch::Frequency, kFieldPublic | kFieldInitOnly)
            .Method<&Stopwatch::StartNew>("StartNew")
            .Method<&Stopwatch::GetTimestamp>("GetTimestamp")
            .Method<&Stopwatch::Start>("Start")
            .Method<&Stopwatch::Stop>("Stop")
            .Method<&Stopwatch::Reset>("Reset")
            .Method<&Stopwatch::Restart>("Restart")
            .Method<&Stopwatch::get_IsRunning>("get_IsRunning")
            .Method<&Stopwatch::get_ElapsedTicks>("get_ElapsedTicks")
            .Method<&Stopwatch::get_ElapsedMilliseconds>("get_ElapsedMilliseconds");
    }

    // The aliases name the three calendar signatures: date only, date with time, and date with
    // time and kind. They keep the casts in the constructor entries readable.
    void RegisterDateTime(ScriptRegistration& r)
    {
        r.Class<DateTimeKind>("System", "DateTimeKind")
            .Value("Unspecified", DateTimeKind::Unspecified)
            .Value("Utc", DateTimeKind::Utc)
            .Value("Local", DateTimeKind::Local);
        using Date = void (DateTime::*)(int32_t, int32_t, int32_t);
        using DateAndTime = void (DateTime::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t);
        using DateTimeAndKind = void (DateTime::*)(int32_t, int32_t, int32_t, int32_t, int32_t, int32_t, DateTimeKind);
        // C++ does not allow the address of a constructor to be taken, so the Ctor member
        // functions are registered as ".ctor", one entry per overload. Each cast must match its
        // overload's parameter list exactly. The single field holds ticks and kind packed
        // together, so code that reads "dateData" raw sees the kind in the top two bits.
        r.Class<DateTime>("System", "DateTime").Serializable()
            .Field("dateData", &DateTime::m_DateData, kFieldPrivate)
            .Method<static_cast<void (DateTime::*)(int64_t)>(&DateTime::Ctor)>(".ctor")
            .Method<static_cast<void (DateTime::*)(int64_t, DateTimeKind)>(&DateTime::Ctor)>(".ctor")
            .Method<static_cast<Date>(&DateTime::Ctor)>(".ctor")
            .Method<static_cast<DateAndTime>(&DateTime::Ctor)>(".ctor")
            .Method<static_cast<DateTimeAndKind>(&DateTime::Ctor)>(".ctor")
            .Method<&DateTime::get_Now>("get_Now")
            .Method<&DateTime::get_UtcNow>("get_UtcNow")
            .Method<&DateTime::get_Ticks>("get_Ticks")
            .Method<&DateTime::get_Kind>("get_Kind")
            .Method<&DateTime::get_Year>("get_Year")
            .Method<&DateTime::get_Month>("get_Month")
            .Method<&DateTime::get_Day>("get_Day")
            .Method<&DateTime::get_Hour>("get_Hour")
            .Method<&DateTime::get_Minute>("get_Minute")
            .Method<&DateTime::get_Second>("get_Second")
            .Method<&DateTime::get_Millisecond>("get_Millisecond")
            .Method<&DateTime::ToUniversalTime>("ToUniversalTime")
            .Method<&DateTime::ToLocalTime>("ToLocalTime");
    }
}

// A new class of this group needs a call here, either a direct registration or one through a
// helper.
void RegisterSystemScriptClasses(ScriptRegistration& r)
{
    RegisterDelegateScriptClasses(r);
    r.Class<NotImplementedException>("System", "NotImplementedException");
    r.Class<DivideByZeroException>("System", "DivideByZeroException");
    // The script name is "Math" although the C++ class is ScriptMath; the name and namespace
    // repeat those in the class declaration, so keep the two alike.
    r.Class<ScriptMath>("System", "Math").Sealed().Method<&ScriptMath::Round>("Round").Method<&ScriptMath::Log>("Log");
    RegisterInterlocked(r);
    RegisterStopwatch(r);
    // These methods have no overloads, so their addresses can be given without casts. The script
    // name is "GC", not ScriptGC.
    r.Class<ScriptGC>("System", "GC").Sealed()
        .Method<&ScriptGC::Collect>("Collect")
        .Method<&ScriptGC::CollectionCount>("CollectionCount")
        .Method<&ScriptGC::GetTotalMemory>("GetTotalMemory");
    RegisterDateTime(r);
    RegisterAttributeUsage(r);
    RegisterAppDomainScriptClasses(r);
}
