#pragma once
// The result every kit call answers. The numbers are fixed: engine code
// compares them and logs their texts.
namespace AudioKit
{
    enum Result : int
    {
        OK = 0,
        ERR_BADCOMMAND = 1,
        ERR_CHANNEL_ALLOC = 10,
        ERR_FILE_BAD = 19,
        ERR_FILE_EOF = 22,
        ERR_FILE_NOTFOUND = 23,
        ERR_FILE_COULDNOTSEEK = 24,
        ERR_FORMAT = 25,
        ERR_INTERNAL = 33,
        ERR_INVALID_FLOAT = 35,
        ERR_INVALID_HANDLE = 36,
        ERR_INVALID_PARAM = 37,
        ERR_INVALID_POSITION = 38,
        ERR_INITIALIZED = 41,
        ERR_MEMORY = 43,
        ERR_MEMORY_CANTPOINT = 44,
        ERR_NOTREADY = 54,
        ERR_OUTPUT_INIT = 60,
        ERR_TOOMANYCHANNELS = 77,
        ERR_UNINITIALIZED = 79,
        ERR_UNSUPPORTED = 80,
    };

    // Results 0 to 95 each have a text; any other number reads "Unknown error.".
    constexpr int kResultTextCount = 96;
    const char* ErrorString(int result);
}
