#pragma once
// Test helpers for file-system tests: a temporary folder removed with
// everything in it, and raw file reads and writes that bypass the engine.
#include <cstdio>
#include <cstdlib>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

class TemporaryFolder
{
public:
    // "/tmp/<prefix>XXXXXX", made at once.
    explicit TemporaryFolder(const char* prefix = "TarvoFiles")
    {
        std::string pattern = std::string("/tmp/") + prefix + "XXXXXX";
        if (mkdtemp(pattern.data()) != nullptr)
            m_Path = pattern;
    }
    ~TemporaryFolder()
    {
        if (!m_Path.empty())
            nftw(m_Path.c_str(), RemoveItem, 16, FTW_DEPTH | FTW_PHYS);
    }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;

    const std::string& Path() const { return m_Path; }
    // Leaves the folder and what is in it on disk.
    void Keep() { m_Path.clear(); }
    std::string operator/(const std::string& name) const { return m_Path + "/" + name; }

private:
    static int RemoveItem(const char* path, const struct stat*, int, FTW*) { return remove(path); }
    std::string m_Path;
};

inline bool WriteRawFile(const std::string& path, const std::string& content)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
        return false;
    const bool written = fwrite(content.data(), 1, content.size(), file) == content.size();
    return fclose(file) == 0 && written;
}

inline std::string ReadRawFile(const std::string& path)
{
    std::string content;
    FILE* file = fopen(path.c_str(), "rb");
    if (file == nullptr)
        return content;
    char buffer[4096];
    size_t read;
    while ((read = fread(buffer, 1, sizeof(buffer), file)) != 0)
        content.append(buffer, read);
    fclose(file);
    return content;
}

inline bool RawPathExists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// A file path of exactly length characters inside folder, through as many
// directories of at most 200 characters as it takes (created here); the
// file itself is not created. length must leave room for a short name.
inline std::string MakeLongPath(const std::string& folder, size_t length)
{
    std::string path = folder;
    while (length - path.size() > 210)
    {
        path += "/" + std::string(200, 'd');
        mkdir(path.c_str(), 0755);
    }
    path += "/";
    path += std::string(length - path.size(), 'f');
    return path;
}

// Sets (or, with null, unsets) an environment variable for a scope.
class ScopedEnvironmentVariable
{
public:
    ScopedEnvironmentVariable(const char* name, const char* value) : m_Name(name)
    {
        const char* old = getenv(name);
        m_HadValue = old != nullptr;
        if (m_HadValue)
            m_OldValue = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironmentVariable()
    {
        if (m_HadValue)
            setenv(m_Name.c_str(), m_OldValue.c_str(), 1);
        else
            unsetenv(m_Name.c_str());
    }

private:
    std::string m_Name;
    std::string m_OldValue;
    bool m_HadValue;
};
