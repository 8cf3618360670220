/*
 * Describes the application, device, preference and attribute classes to the script runtime,
 * giving classes, methods and fields the names under which they are looked up. One entry point
 * takes a registration and passes it by reference to four helpers in turn, and each adds its group
 * through chained builder calls. The text in quotes is what a lookup by name has to match, so
 * renaming a C++ method leaves callers by name unaffected, while editing the text does not.
 * Results gather in the registration object, as the functions return nothing.
 */
#include "Scripts/Engine/Application/ApplicationRegistration.h"

#include "Platform/ScriptRuntime/Metadata/ScriptRegistration.h"
#include "Scripts/Engine/Application/Application.h"
#include "Scripts/Engine/Application/EngineAttributes.h"
#include "Scripts/Engine/Application/PlayerPrefs.h"
#include "Scripts/Engine/Application/SystemInfo.h"
#include "Scripts/Engine/Application/UnixEpochClock.h"

namespace
{
    using namespace TarvoEngine;

    void RegisterApplication(ScriptRegistration& r)
    {
        // The last two methods carry kMethodPrivate because the engine calls them, not scripts.
        // They still have to be registered, since the engine finds CallLowMemory and
        // CallLogCallback by name.
        r.Class<Application>("TarvoEngine", "Application")
            .Method<&Application::Quit>("Quit")
            .Method<&Application::get_isPlaying>("get_isPlaying")
            .Method<&Application::get_isEditor>("get_isEditor")
            .Method<&Application::get_platform>("get_platform")
            .Method<&Application::get_persistentDataPath>("get_persistentDataPath")
            .Method<&Application::get_tarvoVersion>("get_tarvoVersion")
            .Method<&Application::OpenURL>("OpenURL")
            .Method<&Application::set_targetFrameRate>("set_targetFrameRate")
            .Method<&Application::CallLowMemory>("CallLowMemory", kMethodPrivate)
            .Method<&Application::CallLogCallback>("CallLogCallback", kMethodPrivate);
        // A nested type has no namespace of its own, hence the empty first argument. DeclaredIn
        // ties it to Application, which gives the full name "Application+LogMessageHandler". The
        // builder is kept in a variable because two further statements use it.
        ScriptClassBuilder<Application::LogMessageHandler> logHandler = r.Class<Application::LogMessageHandler>("", "LogMessageHandler");
        logHandler.Parent<MulticastDelegate>().DeclaredIn<Application>();
        // The delegate's own members are added by the delegate class through the same builder,
        // after its parent and declaring class are set.
        Application::LogMessageHandler::RegisterScriptMembers(logHandler);
        ScriptClassBuilder<Application::LowMemoryHandler> lowMemory = r.Class<Application::LowMemoryHandler>("", "LowMemoryHandler");
        lowMemory.Parent<MulticastDelegate>().DeclaredIn<Application>();
        Application::LowMemoryHandler::RegisterScriptMembers(lowMemory);
    }

    void RegisterSystemClasses(ScriptRegistration& r)
    {
        r.Class<SystemInfo>("TarvoEngine", "SystemInfo")
            .Method<&SystemInfo::get_operatingSystem>("get_operatingSystem")
            .Method<&SystemInfo::get_operatingSystemFamily>("get_operatingSystemFamily")
            .Method<&SystemInfo::get_supportsImageEffects>("get_supportsImageEffects")
            .Method<&SystemInfo::get_deviceUniqueIdentifier>("get_deviceUniqueIdentifier")
            .Method<&SystemInfo::get_deviceModel>("get_deviceModel");
        r.Class<QualitySettings>("TarvoEngine", "QualitySettings")
            .Method<&QualitySettings::set_vSyncCount>("set_vSyncCount")
            .Method<&QualitySettings::get_activeColorSpace>("get_activeColorSpace");
        using Profiling::Profiler;
        // The C++ namespace Profiling sits inside TarvoEngine, and the script namespace spells
        // that nesting with a dot. Both have to name the same place for a lookup by full name to
        // succeed.
        ScriptClassBuilder<Profiler> profiler = r.Class<Profiler>("TarvoEngine.Profiling", "Profiler");
        profiler.Method<&Profiler::GetTotalAllocatedMemoryLong>("GetTotalAllocatedMemoryLong");
        profiler.Method<&Profiler::GetTotalAllocatedMemory>("GetTotalAllocatedMemory");
        // The epoch is a static field, so its address is a plain pointer and not a pointer to
        // member like the attribute fields further down.
        r.Class<UnixEpochClock>("TarvoEngine", "UnixEpochClock")
            .Field("epoch", &UnixEpochClock::epoch, kFieldPublic | kFieldNotSerialized)
            .Method<&UnixEpochClock::get_now>("get_now");
    }

    void RegisterPreferences(ScriptRegistration& r)
    {
        r.Class<PreferenceWriteException>("TarvoEngine", "PreferenceWriteException");
        using StringKey = const Ref<String>&;
        // Each getter is registered twice under one name, with and without a default, so the
        // parameter count tells the two apart. The casts are needed because the bare name of an
        // overloaded function does not say which overload is meant. The setters have one form each
        // and need no cast.
        r.Class<PlayerPrefs>("TarvoEngine", "PlayerPrefs")
            .Method<&PlayerPrefs::SetInt>("SetInt")
            .Method<&PlayerPrefs::SetFloat>("SetFloat")
            .Method<&PlayerPrefs::SetString>("SetString")
            .Method<static_cast<int32_t (*)(StringKey, int32_t)>(&PlayerPrefs::GetInt)>("GetInt")
            .Method<static_cast<int32_t (*)(StringKey)>(&PlayerPrefs::GetInt)>("GetInt")
            .Method<static_cast<float (*)(StringKey, float)>(&PlayerPrefs::GetFloat)>("GetFloat")
            .Method<static_cast<float (*)(StringKey)>(&PlayerPrefs::GetFloat)>("GetFloat")
            .Method<static_cast<Ref<String> (*)(StringKey, StringKey)>(&PlayerPrefs::GetString)>("GetString")
            .Method<static_cast<Ref<String> (*)(StringKey)>(&PlayerPrefs::GetString)>("GetString")
            .Method<&PlayerPrefs::HasKey>("HasKey")
            .Method<&PlayerPrefs::Save>("Save");
    }

    void RegisterAttributes(ScriptRegistration& r)
    {
        // The field is registered as private, so scripts are meant to go through the two
        // accessors, although the C++ member itself is public.
        r.Class<FieldDecorationAttribute>("TarvoEngine", "FieldDecorationAttribute")
            .Field("drawOrder", &FieldDecorationAttribute::drawOrder, kFieldPrivate | kFieldNotSerialized)
            .Method<&FieldDecorationAttribute::get_drawOrder>("get_drawOrder")
            .Method<&FieldDecorationAttribute::set_drawOrder>("set_drawOrder");
        r.Class<ValueRangeAttribute>("TarvoEngine", "ValueRangeAttribute")
            .Field("min", &ValueRangeAttribute::min, kFieldPublic | kFieldNotSerialized)
            .Field("max", &ValueRangeAttribute::max, kFieldPublic | kFieldNotSerialized);
        // The constructors are Ctor in C++ and ".ctor" to the runtime. They are overloaded member
        // functions, so the casts here name a pointer to member type.
        r.Class<SpacingAttribute>("TarvoEngine", "SpacingAttribute")
            .Field("height", &SpacingAttribute::height, kFieldPublic | kFieldNotSerialized)
            .Method<static_cast<void (SpacingAttribute::*)()>(&SpacingAttribute::Ctor)>(".ctor")
            .Method<static_cast<void (SpacingAttribute::*)(float)>(&SpacingAttribute::Ctor)>(".ctor");
        r.Class<MultiLineTextAttribute>("TarvoEngine", "MultiLineTextAttribute")
            .Field("minLines", &MultiLineTextAttribute::minLines, kFieldPublic | kFieldNotSerialized)
            .Field("maxLines", &MultiLineTextAttribute::maxLines, kFieldPublic | kFieldNotSerialized);
        // The three marks have no members to list. Registering the bare class is enough for a
        // lookup to find it.
        r.Class<AssemblyIsEditorAssembly>("TarvoEngine", "AssemblyIsEditorAssembly");
        r.Class<PreferBinarySerialization>("TarvoEngine", "PreferBinarySerialization");
        r.Class<ComponentClassMarkAttribute>("TarvoEngine", "ComponentClassMarkAttribute");
        // The constructors take one, two and three arguments, so name and argument count together
        // pick exactly one of them.
        r.Class<ContextMenu>("TarvoEngine", "ContextMenu")
            .Field("menuItem", &ContextMenu::menuItem, kFieldPublic | kFieldNotSerialized)
            .Field("validate", &ContextMenu::validate, kFieldPublic | kFieldNotSerialized)
            .Field("priority", &ContextMenu::priority, kFieldPublic | kFieldNotSerialized)
            .Method<static_cast<void (ContextMenu::*)(const Ref<String>&)>(&ContextMenu::Ctor)>(".ctor")
            .Method<static_cast<void (ContextMenu::*)(const Ref<String>&, bool)>(&ContextMenu::Ctor)>(".ctor")
            .Method<static_cast<void (ContextMenu::*)(const Ref<String>&, bool, int32_t)>(&ContextMenu::Ctor)>(".ctor");
    }
}

void RegisterApplicationScriptClasses(ScriptRegistration& r)
{
    RegisterApplication(r);
    RegisterSystemClasses(r);
    RegisterPreferences(r);
    RegisterAttributes(r);
}
