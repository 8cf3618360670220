#pragma once
// The share sheet: a controller presented over the top-most one with the
// items to share (texts, images and raw data) and, on large screens, the view
// and rectangle its popover points at. Nothing leaves the machine: presenting
// it writes each item as a numbered file into the outbox ("ShareOutbox" in
// the Caches folder: "<n>.txt" for a text, "<n>.png" for an image or for data
// that starts with the PNG signature, "<n>.dat" for other data, n counting
// on from the files already there) and logs one line naming them.
#include <cstdint>
#include <memory>
#include <vector>
#include "Platform/Host/HostView.h"
#include "Platform/Host/HostViewController.h"
#include "Platform/Host/Sharing/HostImage.h"
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Strings/CoreString.h"

constexpr const char* kHostShareOutboxFolderName = "ShareOutbox";

struct HostActivityItem
{
    enum Kind
    {
        kText,
        kImage,
        kData
    };
    Kind kind = kText;
    core::string text;
    std::shared_ptr<HostImage> image;
    // The bytes of a data item.
    std::vector<uint8_t, stl_allocator<uint8_t, kMemUtility>> data;
};

class HostActivityViewController : public HostViewController
{
public:
    void AddText(const char* text);
    // A null image is not added.
    void AddImage(const std::shared_ptr<HostImage>& image);
    // The bytes as they are (copied).
    void AddData(const void* bytes, size_t size);
    const std::vector<HostActivityItem, stl_allocator<HostActivityItem, kMemUtility>>& GetItems() const { return m_Items; }

    // The popover's anchor; null view for none.
    void SetPopoverSource(const void* view, const HostRect& rect)
    {
        m_PopoverSourceView = view;
        m_PopoverSourceRect = rect;
    }
    const void* GetPopoverSourceView() const { return m_PopoverSourceView; }
    HostRect GetPopoverSourceRect() const { return m_PopoverSourceRect; }

    void WillBePresented() override;

private:
    std::vector<HostActivityItem, stl_allocator<HostActivityItem, kMemUtility>> m_Items;
    const void* m_PopoverSourceView = nullptr;
    HostRect m_PopoverSourceRect;
};

// The outbox folder's path.
core::string GetHostShareOutboxPath();
