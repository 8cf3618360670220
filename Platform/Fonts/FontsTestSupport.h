#pragma once
// Tests' installed fonts: a scratch folder linking Liberation Sans in its
// four styles and DejaVu Sans from the system's packages, set as
// TARVO_FONT_DIRS while the guard lives, so lookups never see the host's
// other fonts.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>
#include "Platform/Fonts/SystemFonts.h"

inline const char* const kLiberationSansFolder = "/usr/share/fonts/truetype/liberation2";
inline const char* const kDejaVuSansFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

inline std::string LiberationSansFile(const char* style)
{
    return std::string(kLiberationSansFolder) + "/LiberationSans-" + style + ".ttf";
}

// The file's bytes; empty when it cannot be read.
inline std::vector<char> ReadFileBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class ScopedTestFontFolder
{
public:
    ScopedTestFontFolder()
    {
        char pattern[] = "/tmp/tarvo-fonts-XXXXXX";
        m_Folder = mkdtemp(pattern) != nullptr ? pattern : "";
        for (const char* style : { "Regular", "Bold", "Italic", "BoldItalic" })
            Link(LiberationSansFile(style));
        Link(kDejaVuSansFile);
        setenv("TARVO_FONT_DIRS", m_Folder.c_str(), 1);
        ReleaseSystemFontConfiguration();
    }
    ~ScopedTestFontFolder()
    {
        ReleaseSystemFontConfiguration();
        unsetenv("TARVO_FONT_DIRS");
        std::error_code ignored;
        std::filesystem::remove_all(m_Folder, ignored);
    }
    ScopedTestFontFolder(const ScopedTestFontFolder&) = delete;
    ScopedTestFontFolder& operator=(const ScopedTestFontFolder&) = delete;

    const std::string& GetFolder() const { return m_Folder; }

private:
    void Link(const std::string& file)
    {
        std::error_code ignored;
        std::filesystem::create_symlink(file, m_Folder + "/" + std::filesystem::path(file).filename().string(), ignored);
    }

    std::string m_Folder;
};
