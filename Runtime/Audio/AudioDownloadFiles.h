#pragma once
// The kit's file callbacks over download streams. The kit opens a sound by
// name, so a stream is registered under a number and the sound's name is
// that number's text ("download:N"); the callbacks find the stream by it,
// and a name that names no registered stream opens nothing. Each open file
// keeps its own read position; reads and seeks never pass the bytes that
// have arrived.
#include <cstdint>
#include "Platform/AudioKit/AudioKitTypes.h"
#include "Runtime/Core/Strings/CoreString.h"

class AudioDownloadStream;

// Main thread. Registering gives the stream its number (never 0);
// unregistering happens before the stream is deleted, once no sound
// reads it.
uint32_t RegisterAudioDownloadStream(AudioDownloadStream* stream);
void UnregisterAudioDownloadStream(uint32_t id);
core::string AudioDownloadStreamName(uint32_t id);

// Open: ERR_INVALID_PARAM for a name that names no stream, ERR_NOTREADY
// while nothing has arrived, ERR_FILE_BAD for a size past 32 bits; the
// file's size is the size the download announced.
AudioKit::Result AudioDownloadFileOpen(const char* name, unsigned int* fileSize, void** handle, void** userData);
AudioKit::Result AudioDownloadFileClose(void* handle, void* userData);
// What has arrived past the position, at most sizeBytes; ERR_NOTREADY
// when fewer bytes arrived than the position, ERR_FILE_EOF when fewer than
// asked were read.
AudioKit::Result AudioDownloadFileRead(void* handle, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead, void* userData);
// ERR_FILE_COULDNOTSEEK for a position past the bytes arrived or the size.
AudioKit::Result AudioDownloadFileSeek(void* handle, unsigned int position, void* userData);
