#include "Platform/Host/Sharing/HostActivityViewController.h"
#include <dirent.h>
#include <cstdlib>
#include "Platform/Host/HostFiles.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

void HostActivityViewController::AddText(const char* text)
{
    m_Items.push_back(HostActivityItem{ text != nullptr ? text : "", nullptr });
}

void HostActivityViewController::AddImage(const std::shared_ptr<HostImage>& image)
{
    if (image != nullptr)
        m_Items.push_back(HostActivityItem{ "", image });
}

core::string GetHostShareOutboxPath()
{
    core::string path = GetCachesPath();
    path += "/";
    path += kHostShareOutboxFolderName;
    return path;
}

// One above the highest number that names a file in the folder, so earlier
// shares are never overwritten.
static uint64_t NextOutboxNumber(const char* folder)
{
    uint64_t next = 1;
    DIR* directory = opendir(folder);
    if (directory == nullptr)
        return next;
    while (const dirent* entry = readdir(directory))
    {
        char* end = nullptr;
        unsigned long long number = strtoull(entry->d_name, &end, 10);
        if (end != entry->d_name && *end == '.' && number >= next)
            next = number + 1;
    }
    closedir(directory);
    return next;
}

void HostActivityViewController::WillBePresented()
{
    core::string folder = GetHostShareOutboxPath();
    if (!CreateFolderRecursive(folder.c_str()))
    {
        ErrorString(Format("Sharing: could not create the outbox %s", folder.c_str()).c_str());
        return;
    }
    uint64_t number = NextOutboxNumber(folder.c_str());
    core::string written;
    for (const HostActivityItem& item : m_Items)
    {
        core::string name = Format("%llu%s", (unsigned long long)number++, item.image != nullptr ? ".png" : ".txt");
        core::string path = folder + "/" + name;
        bool stored = item.image != nullptr ? WriteFileAtomically(path.c_str(), item.image->png.data(), item.image->png.size())
                                            : WriteFileAtomically(path.c_str(), item.text.data(), item.text.size());
        if (!stored)
        {
            ErrorString(Format("Sharing: could not write %s", path.c_str()).c_str());
            continue;
        }
        written += written.empty() ? name : " " + name;
    }
    LogString(Format("Shared %d item(s) into %s: %s", (int)m_Items.size(), folder.c_str(), written.c_str()).c_str());
}
