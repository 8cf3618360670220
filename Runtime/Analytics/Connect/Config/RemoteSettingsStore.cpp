#include "Runtime/Analytics/Connect/Config/RemoteSettingsStore.h"

#include "Runtime/Core/Jobs/BackgroundWorkerQueue.h"
#include "Runtime/Objects/Scripting/ScriptingBridge.h"
#include "Runtime/Serialization/Json/JsonDocument.h"

namespace TarvoEngine
{
namespace Connect
{
namespace
{
// The scripts' TarvoEngine.RemoteSettings.CallOnUpdate, looked up by name in
// the engine's assembly; nothing without scripts.
void CallScriptsOnUpdate()
{
    ScriptingBridge* bridge = GetScriptingBridge();
    if (bridge == nullptr)
        return;
    const ScriptClass* klass = bridge->FindClassInAssembly("TarvoEngine.dll", "TarvoEngine", "RemoteSettings");
    if (const ScriptMethodInfo* method = klass != nullptr ? bridge->GetMethodByName(klass, "CallOnUpdate", 0) : nullptr)
        bridge->InvokeStaticMethod(method);
}

RemoteSettingsStore::UpdateNotice s_UpdateNotice = &CallScriptsOnUpdate;

void RunUpdateNotice(void*) { s_UpdateNotice(); }
} // namespace

void RemoteSettingsStore::SetUpdateNotice(UpdateNotice notice) { s_UpdateNotice = notice != nullptr ? notice : &CallScriptsOnUpdate; }

void RemoteSettingsStore::Register(ConfigSectionRegistry& registry)
{
    if (registered)
        return;
    RegisterSectionCallback(registry.GetSection(core::string("prefs")), &OnPrefsSection, this);
    registered = true;
}

void RemoteSettingsStore::Unregister(ConfigSectionRegistry& registry)
{
    if (!registered)
        return;
    UnregisterSectionCallback(registry.GetSection(core::string("prefs")), &OnPrefsSection, this);
    registered = false;
}

void RemoteSettingsStore::OnPrefsSection(const void* store, const core::string&, const JsonValue& prefs)
{
    const_cast<RemoteSettingsStore*>(static_cast<const RemoteSettingsStore*>(store))->Update(prefs);
}

void RemoteSettingsStore::Update(const JsonValue& prefs)
{
    if (!prefs.IsObject())
        return;
    {
        std::lock_guard<std::mutex> lock(mutex);
        values.clear();
        for (auto member = prefs.MemberBegin(); member != prefs.MemberEnd(); ++member)
        {
            const JsonValue& value = member->value;
            RemoteSettingValue entry;
            if (value.IsInt())
                entry.integer = value.GetInt();
            else if (value.IsNumber())
            {
                entry.kind = RemoteSettingValue::kDouble;
                entry.number = value.GetDouble();
            }
            else if (value.IsBool())
            {
                entry.kind = RemoteSettingValue::kBool;
                entry.flag = value.GetBool();
            }
            else if (value.IsString())
            {
                entry.kind = RemoteSettingValue::kString;
                entry.text.assign(value.GetString(), value.GetStringLength());
            }
            else
                continue;
            values.emplace(core::string(member->name.GetString(), member->name.GetStringLength()), entry);
        }
    }
    if (BackgroundWorkerQueue* queue = GetBackgroundWorkerQueue())
        queue->QueueMainThreadCallback(&RunUpdateNotice, nullptr);
}

RemoteSettingsStore::Values RemoteSettingsStore::GetValues()
{
    std::lock_guard<std::mutex> lock(mutex);
    return values;
}
} // namespace Connect
} // namespace TarvoEngine
