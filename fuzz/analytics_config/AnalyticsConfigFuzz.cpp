// A configuration document through the section registry into every section
// reader (connect, with test mode on and off; analytics; performance) and
// the remote settings store.
#include <cstddef>
#include <cstdint>
#include "Runtime/Analytics/Connect/Config/ConfigSectionRegistry.h"
#include "Runtime/Analytics/Connect/Config/ConfigValues.h"
#include "Runtime/Analytics/Connect/Config/RemoteSettingsStore.h"
#include "fuzz/FuzzCoreStartup.h"

using namespace TarvoEngine::Connect;

namespace
{
// One set of section readers per input, built anew so that no value read from an earlier document
// carries over. Its address travels through the registry as an untyped pointer, which the
// callbacks below cast back to this type.
struct FuzzConfigReaders
{
    ConnectConfig connect;
    ConnectConfig testConnect;
    AnalyticsConfig analytics;
    PerformanceConfig performance;
};

void ReadConnectSection(const void* data, const core::string&, const JsonValue& section)
{
    // The callback signature passes its data as const; casting that away is legal because the
    // registered object is a non-const local.
    FuzzConfigReaders& readers = *const_cast<FuzzConfigReaders*>(static_cast<const FuzzConfigReaders*>(data));
    readers.connect.Read(section, false);
    readers.testConnect.Read(section, true);
}

void ReadAnalyticsSection(const void* data, const core::string&, const JsonValue& section)
{
    const_cast<FuzzConfigReaders*>(static_cast<const FuzzConfigReaders*>(data))->analytics.Read(section);
}

void ReadPerformanceSection(const void* data, const core::string&, const JsonValue& section)
{
    const_cast<FuzzConfigReaders*>(static_cast<const FuzzConfigReaders*>(data))->performance.Read(section);
}

void NoNotice() {}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    // The notice is set on the class rather than on an object, so one call covers the store built
    // for every input.
    RemoteSettingsStore::SetUpdateNotice(&NoNotice);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzConfigReaders readers;
    RemoteSettingsStore store;
    // Declared last and so destroyed first, before the store and the readers its callbacks point
    // to.
    ConfigSectionRegistry registry;
    RegisterSectionCallback(registry.GetSection(core::string("connect")), &ReadConnectSection, &readers);
    RegisterSectionCallback(registry.GetSection(core::string("analytics")), &ReadAnalyticsSection, &readers);
    RegisterSectionCallback(registry.GetSection(core::string("performance")), &ReadPerformanceSection, &readers);
    store.Register(registry);
    // The length is given explicitly because the input has no terminator and may contain zero
    // bytes.
    registry.Dispatch(core::string(reinterpret_cast<const char*>(data), size));
    store.GetValues();
    store.Unregister(registry);
    return 0;
}
