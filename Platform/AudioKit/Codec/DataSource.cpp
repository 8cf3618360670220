/*
 * Serves a codec's reads, seeks and tells from one of three backings: user file callbacks, a stdio
 * file or a block of memory. An open function builds the source and picks the backing; Attach then
 * hooks the static functions into a codec state, and these find the source again through
 * state->source. m_Position never exceeds m_Size, which the unsigned subtractions in Read and Seek
 * depend on. Close releases whichever backing is present, so half-built sources go through it too.
 * A source must outlive the codec's use of the state it is attached to.
 */
#include "Platform/AudioKit/Codec/DataSource.h"
#include <algorithm>
#include <cstdio>
#include <cstring>
#include "Platform/AudioKit/AudioKitMemory.h"

namespace AudioKit
{
    namespace
    {
        const char* const kSourceName = "DataSource";

        // The window [offset, offset + length) of a file of `total` bytes;
        // length 0 runs to the end.
        bool FitWindow(unsigned int total, unsigned int offset, unsigned int length, unsigned int& size)
        {
            // Comparing length with the rest, rather than offset + length with total, avoids
            // unsigned wrap. In a file of 1000 bytes with offset 200, length 0 gives 800 and
            // length 900 is refused. An offset equal to total passes and gives an empty window.
            if (offset > total)
                return false;
            const unsigned int rest = total - offset;
            if (length > rest)
                return false;
            size = length == 0 ? rest : length;
            return true;
        }
    }

    Result DataSource::OpenFile(const char* name, unsigned int offset, unsigned int length, const FileCallbacks& callbacks, DataSource** source)
    {
        DataSource* made = KitNew<DataSource>(MEMORY_STREAM_FILE, kSourceName);
        if (made == nullptr)
            return ERR_MEMORY;
        unsigned int total = 0;
        // Both open and read must be set for the callbacks to be used. Otherwise close and seek
        // are ignored as well and the name goes to stdio.
        if (callbacks.open != nullptr && callbacks.read != nullptr)
        {
            made->m_Callbacks = callbacks;
            const Result opened = callbacks.open(name, &total, &made->m_Handle, &made->m_HandleUserData);
            if (opened != OK)
            {
                // Nothing was opened, so the callbacks are cleared first to keep Close from
                // calling the user's close.
                made->m_Callbacks = FileCallbacks{};
                Close(made);
                return opened;
            }
        }
        else
        {
            FILE* file = std::fopen(name, "rb");
            made->m_StdioFile = file;
            // Stays -1 when the file is missing or can't be measured, so these cases meet in the
            // one check below. Sizes beyond 32 bits are refused there too, because positions are
            // unsigned int.
            long end = -1;
            if (file != nullptr && std::fseek(file, 0, SEEK_END) == 0)
                end = std::ftell(file);
            if (file == nullptr || end < 0 || (unsigned long)end > 0xFFFFFFFFul)
            {
                Close(made);
                return ERR_FILE_NOTFOUND;
            }
            total = unsigned(end);
        }
        made->m_Offset = offset;
        // For a stdio file the seek is needed because measuring left it at its end.
        if (!FitWindow(total, offset, length, made->m_Size) || made->SeekTo(0) != OK)
        {
            Close(made);
            return ERR_FILE_BAD;
        }
        *source = made;
        return OK;
    }

    Result DataSource::OpenMemory(const void* data, unsigned int offset, unsigned int length, bool copy, DataSource** source)
    {
        // From memory the length is the whole block: there is no end to find.
        if (data == nullptr || length == 0 || offset > length)
            return ERR_INVALID_PARAM;
        DataSource* made = KitNew<DataSource>(MEMORY_STREAM_FILE, kSourceName);
        if (made == nullptr)
            return ERR_MEMORY;
        // length counts from data, not from offset: offset 44 in a block of 100 leaves 56 bytes.
        made->m_Size = length - offset;
        const unsigned char* bytes = static_cast<const unsigned char*>(data) + offset;
        if (copy)
        {
            made->m_OwnedMemory = static_cast<unsigned char*>(KitAllocate(made->m_Size, MEMORY_SAMPLEDATA, kSourceName));
            if (made->m_OwnedMemory == nullptr)
            {
                Close(made);
                return ERR_MEMORY;
            }
            std::memcpy(made->m_OwnedMemory, bytes, made->m_Size);
            bytes = made->m_OwnedMemory;
        }
        // Points at the copy or into the caller's block. m_OwnedMemory is set for the copy alone,
        // so Close doesn't free memory that belongs to the caller.
        made->m_Memory = bytes;
        *source = made;
        return OK;
    }

    void DataSource::Close(DataSource* source)
    {
        if (source == nullptr)
            return;
        // Set only for a file opened through callbacks; stdio and memory sources keep the null
        // defaults.
        if (source->m_Callbacks.close != nullptr)
            source->m_Callbacks.close(source->m_Handle, source->m_HandleUserData);
        if (source->m_StdioFile != nullptr)
            std::fclose(static_cast<FILE*>(source->m_StdioFile));
        KitFree(source->m_OwnedMemory, MEMORY_SAMPLEDATA, kSourceName);
        KitDelete(source, MEMORY_STREAM_FILE, kSourceName);
    }

    void DataSource::Attach(CodecState& state)
    {
        state.source = this;
        state.fileRead = Read;
        state.fileSeek = Seek;
        state.fileTell = Tell;
        state.fileSize = m_Size;
        // A file without a seek callback reads forward only.
        const bool seekable = m_Memory != nullptr || m_StdioFile != nullptr || m_Callbacks.seek != nullptr;
        state.fileFlags = seekable ? kCodecFileSeekable : 0;
        // Null for files. For memory it already points past the offset, at the window's first
        // byte.
        state.memory = m_Memory;
        SeekTo(0);
    }

    Result DataSource::SeekTo(unsigned int position)
    {
        if (position > m_Size)
            return ERR_FILE_COULDNOTSEEK;
        // Memory needs no move, as Read indexes it by m_Position. For files m_Position changes
        // only once the move has succeeded, so a failed seek keeps the old value.
        if (m_Memory == nullptr)
        {
            // Can't wrap, since FitWindow kept the offset plus the size within the 32-bit total.
            const unsigned long absolute = (unsigned long)m_Offset + position;
            if (m_StdioFile != nullptr)
            {
                if (std::fseek(static_cast<FILE*>(m_StdioFile), long(absolute), SEEK_SET) != 0)
                    return ERR_FILE_COULDNOTSEEK;
            }
            else if (m_Callbacks.seek != nullptr)
            {
                if (m_Callbacks.seek(m_Handle, unsigned(absolute), m_HandleUserData) != OK)
                    return ERR_FILE_COULDNOTSEEK;
            }
            else if (position != m_Position)
                return ERR_FILE_COULDNOTSEEK;
        }
        m_Position = position;
        return OK;
    }

    Result DataSource::Read(CodecState* state, void* buffer, unsigned int sizeBytes, unsigned int* bytesRead)
    {
        DataSource& self = *static_cast<DataSource*>(state->source);
        // Clamped so that a codec can't read past the window. With 10 bytes left and 16 asked for,
        // 10 are delivered with ERR_FILE_EOF.
        const unsigned int wanted = std::min(sizeBytes, self.m_Size - self.m_Position);
        unsigned int got = 0;
        if (self.m_Memory != nullptr)
        {
            std::memcpy(buffer, self.m_Memory + self.m_Position, wanted);
            got = wanted;
        }
        else if (self.m_StdioFile != nullptr)
            got = unsigned(std::fread(buffer, 1, wanted, static_cast<FILE*>(self.m_StdioFile)));
        else if (wanted > 0)
        {
            // A failure shows through the count alone, which starts at 0. A count above what was
            // asked for is cut, or m_Position could leave the window.
            self.m_Callbacks.read(self.m_Handle, buffer, wanted, &got, self.m_HandleUserData);
            got = std::min(got, wanted);
        }
        self.m_Position += got;
        if (bytesRead != nullptr)
            *bytesRead = got;
        return got < sizeBytes ? ERR_FILE_EOF : OK;
    }

    Result DataSource::Seek(CodecState* state, unsigned int position, CodecSeekOrigin origin)
    {
        DataSource& self = *static_cast<DataSource*>(state->source);
        if (origin == CODEC_SEEK_CURRENT)
        {
            // Relative seeks move forward: the offset is unsigned.
            if (position > self.m_Size - self.m_Position)
                return ERR_FILE_COULDNOTSEEK;
            // The check above keeps this sum at or below m_Size, so it can't wrap.
            position += self.m_Position;
        }
        else if (origin != CODEC_SEEK_SET)
            return ERR_INVALID_PARAM;
        return self.SeekTo(position);
    }

    Result DataSource::Tell(CodecState* state, unsigned int* position)
    {
        if (position == nullptr)
            return ERR_INVALID_PARAM;
        *position = static_cast<DataSource*>(state->source)->m_Position;
        return OK;
    }
}
