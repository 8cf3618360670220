#include "Runtime/Analytics/Connect/PersistentValues.h"

#include "Runtime/Analytics/CloudServices/CloudServiceHandler.h"
#include "Runtime/Files/PersistentDataPath.h"
#include "Runtime/Objects/Modules/PlayerPreferences.h"
#include "Runtime/Serialization/Json/JsonTreeReader.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace TarvoEngine
{
namespace Connect
{
namespace
{
// The base's fields, in the stored order, for either direction.
template<class TransferFunction>
void TransferBaseValues(BasePersistentValues& values, TransferFunction& transfer)
{
    transfer.Transfer(values.config_etag, "config_etag");
    transfer.Transfer(values.app_info_hash, "app_info_hash");
    transfer.Transfer(values.app_installed, "app_installed");
    transfer.Transfer(values.engine_ver, "engine_ver");
    transfer.Transfer(values.app_ver, "app_ver");
}

template<class TransferFunction>
void TransferWindow(PersistentValues& values, TransferFunction& transfer)
{
    transfer.Transfer(values.custom_event_time, "custom_event_time");
    transfer.Transfer(values.custom_event_count, "custom_event_count");
}
} // namespace

void BasePersistentValues::Reset()
{
    app_info_hash = 0;
    app_installed = false;
    config_etag.clear();
}

void BasePersistentValues::Read(JsonTreeReader& reader) { TransferBaseValues(*this, reader); }
void BasePersistentValues::Write(JsonTreeWriter& writer) { TransferBaseValues(*this, writer); }

void PersistentValues::Reset()
{
    BasePersistentValues::Reset();
    custom_event_time = 0;
    custom_event_count = 0;
}

void PersistentValues::Read(JsonTreeReader& reader)
{
    BasePersistentValues::Read(reader);
    TransferWindow(*this, reader);
}

void PersistentValues::Write(JsonTreeWriter& writer)
{
    BasePersistentValues::Write(writer);
    TransferWindow(*this, writer);
}

core::string PersistentValues::ToJsonText()
{
    JsonTreeWriter writer(0);
    Write(writer);
    core::string text(kMemCloudService);
    writer.OutputToString(text);
    return text;
}

void PersistentValues::FromJsonText(const core::string& text)
{
    if (text.empty())
        return;
    JsonTreeReader reader(text.c_str(), text.size(), 0);
    // Anything but an object (a number, an array, broken text) is not a
    // record and changes nothing.
    if (reader.HasParseError() || text.c_str()[text.find_first_not_of(" \t\r\n")] != '{')
        return;
    Read(reader);
}

PersistentValuesPlace GetPersistentValuesPlace()
{
    return GetPersistentDataPath().empty() ? kValuesInPreferences : kValuesInServiceFile;
}

bool SavePersistentValues(PersistentValues& values, CloudWebService::CloudServiceHandler& handler, PersistentValuesPlace place)
{
    const core::string text = values.ToJsonText();
    if (place == kValuesInServiceFile)
        return handler.SaveFile(core::string(kPersistentValuesFile), text.c_str(), text.size());
    IPlayerPreferences* preferences = GetPlayerPreferences();
    if (preferences == nullptr || !preferences->SetString(kPersistentValuesPreference, text))
        return false;
    preferences->Save();
    return true;
}

bool LoadPersistentValues(PersistentValues& values, CloudWebService::CloudServiceHandler& handler, PersistentValuesPlace place)
{
    core::string text(kMemCloudService);
    if (place == kValuesInServiceFile)
    {
        if (!handler.ReadFile(core::string(kPersistentValuesFile), text))
            return false;
    }
    else if (IPlayerPreferences* preferences = GetPlayerPreferences())
        text = preferences->GetString(kPersistentValuesPreference, core::string());
    if (text.empty())
        return false;
    values.FromJsonText(text);
    return true;
}
} // namespace Connect
} // namespace TarvoEngine
