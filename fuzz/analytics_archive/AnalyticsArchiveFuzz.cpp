// A session folder of the event archive read back under arbitrary files:
// the input's first two bytes choose the read buffer (1 to 2048 bytes), the
// next two the lengths of "s" and "g", a fifth which files exist; the rest
// is "s", "g" and "e" in that order. Every event loaded is one line of "e".
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "Runtime/Analytics/CloudServices/SessionContainer.h"
#include "Runtime/Analytics/CloudServices/SessionEvent.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileUtilities.h"
#include "fuzz/FuzzCoreStartup.h"

using namespace TarvoEngine::CloudWebService;

namespace
{
const char kArchive[] = "mem:/archive";
const char kSessionFolder[] = "170000000000042.2a9a86b7";

void Put(const char* name, const uint8_t* data, size_t size, bool exists)
{
    const core::string path = core::string(kArchive) + "/" + kSessionFolder + "/" + name;
    DeletePathIfExists(path, false);
    if (!exists)
        return;
    FileAccessor file;
    uint64_t written = 0;
    if (file.OpenPath(path.c_str(), kFileModeWrite) && size != 0)
        file.Write(size, data, written);
    file.Close();
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    StartFileSystemForFuzzing();
    CreateDirectoryRecursive(core::string(kArchive) + "/" + kSessionFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 5)
        return 0;
    const size_t bufferSize = 1 + ((static_cast<size_t>(data[0]) << 8 | data[1]) % 2048);
    const uint8_t present = data[4];
    const uint8_t* rest = data + 5;
    size_t left = size - 5;
    const size_t headerSize = data[2] < left ? data[2] : left;
    const size_t groupSize = data[3] < left - headerSize ? data[3] : left - headerSize;
    Put("s", rest, headerSize, (present & 1) != 0);
    Put("g", rest + headerSize, groupSize, (present & 2) != 0);
    const uint8_t* events = rest + headerSize + groupSize;
    const size_t eventsSize = left - headerSize - groupSize;
    Put("e", events, eventsSize, (present & 4) != 0);

    std::vector<char> buffer(bufferSize);
    SessionContainer session;
    session.archiveFolder = kArchive;
    const bool loaded = session.Load(core::string(kSessionFolder), buffer.data(), buffer.size());
    if (loaded != ((present & 5) == 5))
        abort();
    size_t textBytes = 0;
    for (const SessionEvent* event : session.events)
    {
        if (std::memchr(event->text.c_str(), '\n', event->text.size()) != nullptr)
            abort();
        textBytes += event->text.size();
    }
    if (textBytes > eventsSize || session.events.size() > eventsSize / 2 + 1 || session.header.size() > headerSize)
        abort();
    return 0;
}
