#pragma once
// The base of every analytics event record and its JSON form, and the error
// event that reports an archived session whose folder could not be deleted.
#include <cstdint>
#include <vector>
#include "Runtime/Core/Strings/CoreString.h"

class JsonTreeWriter;

namespace TarvoEngine
{
namespace CloudWebService
{
class CloudServiceEvent
{
public:
    CloudServiceEvent(const char* eventName, int32_t eventFlags);
    CloudServiceEvent(const CloudServiceEvent&) = delete;
    CloudServiceEvent& operator=(const CloudServiceEvent&) = delete;
    virtual ~CloudServiceEvent() {}
    // The event's fields; the base writes "ts".
    virtual void WriteFields(JsonTreeWriter& writer);

    // Version 0: {"type":name, fields}. Above 0: {"type":"prefix.name.vN"
    // (or "name.vN" without a prefix), "msg":{fields}}.
    core::string ToJson(uint32_t version, const core::string& prefix);

    core::string name{ kMemCloudService };
    // Copied into the queued event's flags.
    int32_t flags;
    // Milliseconds since 1970; 0 unless the poster sets it.
    uint64_t ts = 0;
    core::string detail{ kMemCloudService };
};

// "error" with "name":"delete_failed": the archive folder, the session
// folder and what became of its "e" and "s" files.
class DataErrorEvent : public CloudServiceEvent
{
public:
    struct FileResult
    {
        core::string name{ kMemCloudService };
        int32_t result = 0;
        int32_t locked = 0;

        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(name, "name");
            transfer.Transfer(result, "result");
            transfer.Transfer(locked, "locked");
        }
    };

    DataErrorEvent(const core::string& archiveFolder, const core::string& sessionFolder, bool eventsDeleted, bool eventsLocked,
        bool headerDeleted, bool headerLocked);
    void WriteFields(JsonTreeWriter& writer) override;

    core::string path{ kMemCloudService };
    core::string folder{ kMemCloudService };
    // "e", then "s".
    std::vector<FileResult> files;
};
} // namespace CloudWebService
} // namespace TarvoEngine
