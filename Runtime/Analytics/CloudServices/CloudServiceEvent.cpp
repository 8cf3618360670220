#include "Runtime/Analytics/CloudServices/CloudServiceEvent.h"

#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialization/Json/JsonTreeWriter.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"

namespace TarvoEngine
{
namespace CloudWebService
{
CloudServiceEvent::CloudServiceEvent(const char* eventName, int32_t eventFlags)
    : flags(eventFlags)
{
    name = eventName;
}

void CloudServiceEvent::WriteFields(JsonTreeWriter& writer)
{
    writer.Transfer(ts, "ts");
}

core::string CloudServiceEvent::ToJson(uint32_t version, const core::string& prefix)
{
    JsonTreeWriter writer(0);
    if (version == 0)
    {
        writer.Transfer(name, "type");
        WriteFields(writer);
    }
    else
    {
        core::string type = prefix.empty() ? FormatString("%s.v%u", name.c_str(), version)
                                           : FormatString("%s.%s.v%u", prefix.c_str(), name.c_str(), version);
        writer.Transfer(type, "type");
        JsonValue* parent = nullptr;
        if (writer.BeginField("msg", 0, parent))
        {
            WriteFields(writer);
            writer.EndField(parent);
        }
    }
    core::string text(kMemCloudService);
    writer.OutputToString(text);
    return text;
}

namespace
{
struct DeleteFailureParams
{
    core::string* path;
    core::string* folder;
    std::vector<DataErrorEvent::FileResult>* files;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(*path, "path");
        transfer.Transfer(*folder, "folder");
        transfer.Transfer(*files, "files");
    }
};
} // namespace

DataErrorEvent::DataErrorEvent(const core::string& archiveFolder, const core::string& sessionFolder, bool eventsDeleted, bool eventsLocked,
    bool headerDeleted, bool headerLocked)
    : CloudServiceEvent("error", 1)
{
    path = archiveFolder;
    folder = sessionFolder;
    files.resize(2);
    files[0].name = "e";
    files[0].result = eventsDeleted ? 1 : 0;
    files[0].locked = eventsLocked ? 1 : 0;
    files[1].name = "s";
    files[1].result = headerDeleted ? 1 : 0;
    files[1].locked = headerLocked ? 1 : 0;
}

void DataErrorEvent::WriteFields(JsonTreeWriter& writer)
{
    CloudServiceEvent::WriteFields(writer);
    core::string kind("delete_failed", kMemCloudService);
    writer.Transfer(kind, "name");
    DeleteFailureParams params = { &path, &folder, &files };
    writer.Transfer(params, "custom_params");
}
} // namespace CloudWebService
} // namespace TarvoEngine
