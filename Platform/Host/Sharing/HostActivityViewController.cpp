/*
 * Collects the items to share in the order they are added and, when the controller is about to be
 * presented, writes each to a numbered file in the outbox. The first number comes from a scan of
 * the folder, and the count goes on from there for the rest of the items. A file that cannot be
 * written is logged and passed over, while a folder that cannot be created ends the whole step.
 */
#include "Platform/Host/Sharing/HostActivityViewController.h"
#include <dirent.h>
#include <cstdlib>
#include <cstring>
#include "Platform/Host/HostFiles.h"
#include "Platform/Host/UserFolders.h"
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Strings/StringUtilities.h"

void HostActivityViewController::AddText(const char* text)
{
    HostActivityItem item;
    // Null text still adds an item, with an empty string; the kind is left at its default, kText.
    item.text = text != nullptr ? text : "";
    m_Items.push_back(item);
}

void HostActivityViewController::AddImage(const std::shared_ptr<HostImage>& image)
{
    if (image == nullptr)
        return;
    HostActivityItem item;
    item.kind = HostActivityItem::kImage;
    item.image = image;
    m_Items.push_back(item);
}

void HostActivityViewController::AddData(const void* bytes, size_t size)
{
    HostActivityItem item;
    item.kind = HostActivityItem::kData;
    const uint8_t* start = static_cast<const uint8_t*>(bytes);
    // Null bytes add an empty data item whatever size says, and such an item gets the name ending
    // .dat.
    if (start != nullptr)
        item.data.assign(start, start + size);
    m_Items.push_back(item);
}

// The extension of the file that holds the item.
static const char* ItemFileExtension(const HostActivityItem& item)
{
    static const uint8_t kPNGSignature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    switch (item.kind)
    {
        case HostActivityItem::kImage:
            return ".png";
        case HostActivityItem::kData:
            // The size is tested first, so memcmp never reads past data shorter than the
            // signature.
            return item.data.size() >= sizeof(kPNGSignature) && memcmp(item.data.data(), kPNGSignature, sizeof(kPNGSignature)) == 0 ? ".png" : ".dat";
        default:
            return ".txt";
    }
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
        // Counts only names whose leading digits are followed directly by a dot: "8.png" does,
        // "8a.png" and ".." do not. Entries come in no set order, so the highest is kept: 10.png
        // and 7.txt give 11 either way round.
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
        // The number moves on before the write is tried, so a failed item leaves a gap: if 8
        // fails, the next item is still 9.
        core::string name = Format("%llu%s", (unsigned long long)number++, ItemFileExtension(item));
        core::string path = folder + "/" + name;
        bool stored = item.kind == HostActivityItem::kImage ? WriteFileAtomically(path.c_str(), item.image->png.data(), item.image->png.size())
            : item.kind == HostActivityItem::kData          ? WriteFileAtomically(path.c_str(), item.data.data(), item.data.size())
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
