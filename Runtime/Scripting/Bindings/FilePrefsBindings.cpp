/*
 * Gives scripts whole-file operations and text encryption, as free functions that convert their
 * script strings to UTF-8, do the work and report failure as null or false. Encipher and Decipher
 * both take their key through KeyBytes, so they refuse the same keys. Nothing is kept between
 * calls; RegisterFilePrefsBindings ties the functions to their script names.
 */
#include "Runtime/Scripting/Bindings/FilePrefsBindings.h"

#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "Platform/Digest/Digest.h"
#include "Platform/Host/HostFiles.h"
#include "Platform/ScriptRuntime/InternalCalls/InternalCalls.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"

namespace
{
    using namespace Bindings;

    // The key's characters as bytes; false unless there are exactly eight.
    bool KeyBytes(ScriptObject* key, uint8_t bytes[kDESBlockSize])
    {
        const core::string text = ToUTF8(key);
        // The length is counted in UTF-8 bytes: seven ASCII letters and one accented letter of two
        // bytes make nine and are refused.
        if (text.size() != kDESBlockSize)
            return false;
        for (size_t i = 0; i < kDESBlockSize; ++i)
            bytes[i] = uint8_t(text[i]);
        return true;
    }

    // Null for a key that KeyBytes refuses. Padding adds at least one byte: 5 bytes of text seal
    // to 8 and give 12 Base64 characters, while 8 bytes seal to 16 and give 24.
    ScriptObject* Encipher(ScriptObject* key, ScriptObject* text)
    {
        uint8_t bytes[kDESBlockSize];
        if (!KeyBytes(key, bytes))
            return nullptr;
        const core::string plain = ToUTF8(text);
        const std::vector<uint8_t> sealed = EncryptDESCBC(bytes, bytes, plain.data(), plain.size());
        return NewString(EncodeBase64(sealed.data(), sealed.size()).c_str());
    }

    // Null when the text is no Base64 of a whole cipher text under the key.
    ScriptObject* Decipher(ScriptObject* key, ScriptObject* text)
    {
        uint8_t bytes[kDESBlockSize];
        const core::string encoded = ToUTF8(text);
        std::vector<uint8_t> sealed, plain;
        // The order matters, as the decryption reads the bytes and sealed that the two steps
        // before it fill in.
        if (!KeyBytes(key, bytes) || !DecodeBase64(encoded.data(), encoded.size(), sealed) || !DecryptDESCBC(bytes, bytes, sealed.data(), sealed.size(), plain))
            return nullptr;
        return NewString(core::string(reinterpret_cast<const char*>(plain.data()), plain.size()).c_str());
    }

    // stat follows symbolic links, so a link to a regular file counts, while a directory does not.
    bool Exists(ScriptObject* path)
    {
        struct stat status;
        return stat(ToUTF8(path).c_str(), &status) == 0 && S_ISREG(status.st_mode);
    }

    // Null when the file cannot be read.
    ScriptObject* ReadAllText(ScriptObject* path)
    {
        core::string contents;
        if (!ReadWholeFile(ToUTF8(path).c_str(), contents))
            return nullptr;
        return NewString(contents.c_str());
    }

    bool WriteAllText(ScriptObject* path, ScriptObject* text)
    {
        const core::string contents = ToUTF8(text);
        return WriteFileAtomically(ToUTF8(path).c_str(), contents.data(), contents.size());
    }

    // False too when there is no such file.
    bool Delete(ScriptObject* path) { return unlink(ToUTF8(path).c_str()) == 0; }
    // rename replaces an existing file at the destination, and fails across file systems.
    bool Move(ScriptObject* from, ScriptObject* to) { return rename(ToUTF8(from).c_str(), ToUTF8(to).c_str()) == 0; }
}

void RegisterFilePrefsBindings()
{
    RegisterInternalCall("TarvoGame.FilePrefs::INTERNAL_Encipher", &Encipher);
    RegisterInternalCall("TarvoGame.FilePrefs::INTERNAL_Decipher", &Decipher);
    RegisterInternalCall("TarvoGame.FilePrefs::INTERNAL_Exists", &Exists);
    RegisterInternalCall("TarvoGame.FilePrefs::INTERNAL_ReadAllText", &ReadAllText);
    RegisterInternalCall("TarvoGame.FilePrefs::INTERNAL_WriteAllText", &WriteAllText);
    RegisterInternalCall("TarvoGame.FilePrefs::INTERNAL_Delete", &Delete);
    RegisterInternalCall("TarvoGame.FilePrefs::INTERNAL_Move", &Move);
}
