#pragma once
// The analytics values that outlive a run: whether appInstall went out, the
// versions and device hash last reported, the configuration's ETag and the
// custom-event hour window. Stored as one JSON object: the service's file
// "values" when the application has a persistent data folder, else the
// preference "tarvo.analytics_values".
#include <cstdint>
#include "Runtime/Core/Strings/CoreString.h"

class JsonTreeReader;
class JsonTreeWriter;

namespace TarvoEngine
{
namespace CloudWebService
{
class CloudServiceHandler;
}

namespace Connect
{
class BasePersistentValues
{
public:
    virtual ~BasePersistentValues() {}
    // Keeps engine_ver and app_ver, so a later report compares against the
    // versions last sent.
    virtual void Reset();
    // Each key by name; an absent key leaves its field.
    virtual void Read(JsonTreeReader& reader);
    virtual void Write(JsonTreeWriter& writer);

    core::string config_etag{ kMemCloudService };
    core::string engine_ver{ kMemCloudService };
    core::string app_ver{ kMemCloudService };
    uint32_t app_info_hash = 0;
    bool app_installed = false;
};

class PersistentValues : public BasePersistentValues
{
public:
    void Reset() override;
    void Read(JsonTreeReader& reader) override;
    void Write(JsonTreeWriter& writer) override;

    core::string ToJsonText();
    // Nothing for an empty text or one that is not a JSON object.
    void FromJsonText(const core::string& text);

    // Wall-clock milliseconds at which the custom-event hour began.
    uint64_t custom_event_time = 0;
    uint32_t custom_event_count = 0;
};

// The preference that holds the values when there is no persistent folder.
constexpr const char* kPersistentValuesPreference = "tarvo.analytics_values";
constexpr const char* kPersistentValuesFile = "values";

enum PersistentValuesPlace
{
    kValuesInServiceFile,
    kValuesInPreferences
};
// The file when the application has a persistent data folder.
PersistentValuesPlace GetPersistentValuesPlace();

// Writes the values to their storage place (the file through the handler,
// replaced whole, or the preference, written to storage); false when that
// failed.
bool SavePersistentValues(PersistentValues& values, CloudWebService::CloudServiceHandler& handler, PersistentValuesPlace place);
// Reads them back when the place holds text; false (the values as they
// were) when it holds none.
bool LoadPersistentValues(PersistentValues& values, CloudWebService::CloudServiceHandler& handler, PersistentValuesPlace place);
} // namespace Connect
} // namespace TarvoEngine
