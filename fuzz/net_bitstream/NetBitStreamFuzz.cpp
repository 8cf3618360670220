// Peer bytes read as a bit stream, the reads chosen by the bytes themselves:
// no read passes the end, a string never passes the limit, and a view ID
// that was read writes back to one that reads the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include "Runtime/Network/Peer/BitStream.h"
#include "Runtime/Network/Views/NetworkViewID.h"
#include "fuzz/FuzzCoreStartup.h"

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartCoreForFuzzing();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    BitStream stream(data, size);
    uint8_t choice = 0;
    while (stream.Read(choice))
    {
        const uint32_t before = stream.GetNumberOfUnreadBits();
        bool read = false;
        switch (choice % 6)
        {
            case 0: { bool value; read = stream.Read(value); break; }
            case 1: { int32_t value; read = stream.Read(value); break; }
            case 2: { double value; read = stream.Read(value); break; }
            case 3:
            {
                core::string text;
                read = stream.ReadString(text);
                if (text.size() > BitStream::kMaxStringLength)
                    abort();
                break;
            }
            case 4: { SystemAddress address; read = stream.Read(address); break; }
            default:
            {
                NetworkViewID id;
                read = id.Read(stream);
                BitStream again;
                id.Write(again);
                NetworkViewID back;
                if (read && again.GetNumberOfBitsUsed() != 0 && (!back.Read(again) || back != id))
                    abort();
                break;
            }
        }
        if (stream.GetNumberOfUnreadBits() > before || (!read && !stream.Failed()))
            abort();
        if (!read)
            break;
    }
    return 0;
}
