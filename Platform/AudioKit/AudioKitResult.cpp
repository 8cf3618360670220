/*
 * Maps a result number to a fixed English text by using the number as an index into a constant
 * table. Position is all that ties a text to its number, so the order of the table is part of the
 * kit's contract with callers that log or compare results. The lookup checks the range first and
 * answers one shared text for anything outside it. It needs no system object and changes no state,
 * so it can be called before a system exists or after it has been released.
 */
#include "Platform/AudioKit/AudioKitResult.h"

namespace AudioKit
{
    namespace
    {
        // Entry n is the text of result n, and the numbers at the line ends are only comments that
        // the compiler does not check. Leaving out an entry in the middle would shift every later
        // text down by one and leave a null pointer in the last slot, because the array size is
        // fixed by kResultTextCount. Many entries have no name in the Result enum: 2, for example,
        // has a text but no enumerator. The tests want all texts to be different, not empty and
        // not equal to the text for unknown numbers.
        const char* const kResultTexts[kResultTextCount] = {
            "No errors.", // 0
            "The command is not valid for this object.", // 1
            "The call was made from a thread it may not be made from.", // 2
            "The object is busy with another operation.", // 3
            "The requested channel count cannot be handled.", // 4
            "The call would create a cycle in the unit graph.", // 5
            "The unit is already connected to that unit.", // 6
            "The unit is not connected to that unit.", // 7
            "The object belongs to another system.", // 8
            "The operation was cancelled.", // 9
            "Every virtual voice is in use.", // 10
            "The device list could not be read.", // 11
            "The device was lost.", // 12
            "The device index is outside the device list.", // 13
            "The output device does not accept the format.", // 14
            "The output device does not accept the rate.", // 15
            "The output device does not accept the channel count.", // 16
            "The output buffer could not be created.", // 17
            "The output ran out of data.", // 18
            "Error loading file. ", // 19
            "The file could not be opened.", // 20
            "The file system callbacks are missing.", // 21
            "The end of the file was reached before all the data was read.", // 22
            "The file was not found.", // 23
            "The file could not be seeked.", // 24
            "Unsupported file or audio format. ", // 25
            "The codec could not be opened.", // 26
            "The codec failed to decode the data.", // 27
            "The codec registry is full.", // 28
            "The codec needs a setting it was not given.", // 29
            "The sound's header is damaged.", // 30
            "The sound's data is damaged.", // 31
            "The sound is still loading.", // 32
            "An error occured that wasn't supposed to.  Contact support. ", // 33
            "The unit's parameter index is outside its parameters.", // 34
            "Value passed in was a NaN, Inf or denormalized float.", // 35
            "An invalid object handle was used.", // 36
            "An invalid parameter was passed to this function.", // 37
            "The position is outside the sound.", // 38
            "The speaker mode is not one the kit knows.", // 39
            "The system has already been created.", // 40
            "The call is only valid before the system is initialized.", // 41
            "The system could not be released.", // 42
            "Not enough memory or resources.", // 43
            "The data cannot be used in place: the sound needs a copy.", // 44
            "The memory callbacks may only be set before a system exists.", // 45
            "The memory pool is too small.", // 46
            "The memory type mask is invalid.", // 47
            "The unit's read callback failed.", // 48
            "The unit's create callback failed.", // 49
            "The unit's release callback failed.", // 50
            "The unit's reset callback failed.", // 51
            "The unit's set-position callback failed.", // 52
            "The unit has no such connection.", // 53
            "The operation could not complete yet; try again later.", // 54
            "The stream's buffer is not filled yet.", // 55
            "The stream thread could not be started.", // 56
            "The load thread could not be started.", // 57
            "The mixer thread could not be started.", // 58
            "The mixer thread stopped unexpectedly.", // 59
            "Error initializing output device. ", // 60
            "The output could not be started.", // 61
            "The output could not be stopped.", // 62
            "The output type is not one the kit knows.", // 63
            "The output has no driver.", // 64
            "The driver could not be changed.", // 65
            "The output does not report capabilities.", // 66
            "The channel group is the master group.", // 67
            "The channel group cannot be its own ancestor.", // 68
            "The channel group has no such child.", // 69
            "The channel is not playing.", // 70
            "The channel was stolen by a newer play.", // 71
            "The channel is virtual.", // 72
            "The sound has no such sub-sound.", // 73
            "The sound has no such sync point.", // 74
            "The loop points are outside the sound.", // 75
            "The priority is outside 0..256.", // 76
            "Too many channels were requested.", // 77
            "The 3D settings are out of range.", // 78
            "The system is not initialized.", // 79
            "A command issued was not supported by this object.  Possibly a plugin without certain callbacks specified.", // 80
            "The resampler is not one the kit knows.", // 81
            "The sample format is not one the kit knows.", // 82
            "The buffer size is outside the kit's limits.", // 83
            "The buffer count is outside the kit's limits.", // 84
            "The rate is outside the kit's limits.", // 85
            "The time unit is not one the call accepts.", // 86
            "The name is too long.", // 87
            "The name is empty.", // 88
            "The user data does not belong to this kind of object.", // 89
            "The unit description is incomplete.", // 90
            "The unit description's name is too long.", // 91
            "The connection's mix is out of range.", // 92
            "The unit has been released.", // 93
            "The group has been released.", // 94
            "The system has been released.", // 95
        };
    }

    // Takes a plain int rather than a Result, so numbers that are not in the enum can be passed
    // without a cast. The pointer it returns is to a string literal: it stays valid for the whole
    // run, and the caller must neither free nor change it. Some texts end in a space or hold a
    // double space, and the tests compare several of them exactly, ERR_FILE_BAD, ERR_FORMAT and
    // ERR_INTERNAL among them, so tidying the wording would break those checks.
    const char* ErrorString(int result)
    {
        // Both ends are checked because the number is signed: -1 would otherwise read in front of
        // the table and 96 just behind it. Result 95 is the last with a text of its own. A new
        // text at 96 needs kResultTextCount raised with it, and moves the first unknown number to
        // 97.
        if (result < 0 || result >= kResultTextCount)
            return "Unknown error.";
        // The range check above makes this index valid for 0 to 95, and with a full table the
        // result is never null.
        return kResultTexts[result];
    }
}
