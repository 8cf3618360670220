#pragma once
// The bytes a codec reads: a file (through the sound's or the system's file
// callbacks, else the file system) or a block of memory (copied, or read in
// place), seen through a window that starts at the create-info's file
// offset and holds its length.
#include "Platform/AudioKit/Codec/Codec.h"

namespace AudioKit
{
    struct FileCallbacks
    {
        FileOpenCallback open;
        FileCloseCallback close;
        FileReadCallback read;
        FileSeekCallback seek;
    };

    class DataSource
    {
    public:
        // ERR_FILE_NOTFOUND when the file does not open, ERR_FILE_BAD when the
        // window lies outside it.
        static Result OpenFile(const char* name, unsigned int offset, unsigned int length, const FileCallbacks& callbacks, DataSource** source);
        // copy false reads the caller's memory in place for the sound's life.
        static Result OpenMemory(const void* data, unsigned int offset, unsigned int length, bool copy, DataSource** source);
        static void Close(DataSource* source);

        // Points the state's file functions at this source, positioned at 0.
        void Attach(CodecState& state);
        unsigned int GetSize() const { return m_Size; }

    private:
        static Result Read(CodecState* state, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead);
        static Result Seek(CodecState* state, unsigned int position, CodecSeekOrigin origin);
        static Result Tell(CodecState* state, unsigned int* position);
        Result SeekTo(unsigned int position);

        FileCallbacks m_Callbacks{};
        void* m_Handle = nullptr;
        void* m_HandleUserData = nullptr;
        void* m_StdioFile = nullptr;
        const unsigned char* m_Memory = nullptr;
        unsigned char* m_OwnedMemory = nullptr;
        unsigned int m_Offset = 0;
        unsigned int m_Size = 0;
        unsigned int m_Position = 0;
    };
}
