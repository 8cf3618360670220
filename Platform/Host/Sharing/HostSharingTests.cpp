/*
 * Checks the sharing classes through their results: the size read from a PNG header, the files and
 * log line that presenting a share leaves, and the state of the alert and the activity indicator.
 * The outbox test works in the folder that GetHostShareOutboxPath names, deleting it first and
 * leaving its own files there afterwards.
 */
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include "Platform/Host/HostFiles.h"
#include "Platform/Host/RunLoop.h"
#include "Platform/Host/Sharing/HostActivityIndicatorView.h"
#include "Platform/Host/Sharing/HostActivityViewController.h"
#include "Platform/Host/Sharing/HostAlertView.h"
#include "Tests/Support/LogSink.h"

namespace
{
std::string SmallPNG()
{
    // Signature and an image header of 2 x 3 pixels (enough for the host,
    // which does not decode).
    const unsigned char bytes[] = {
        0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R', 0, 0, 0, 2, 0, 0, 0, 3, 8, 6, 0, 0, 0,
    };
    // The length is passed because the data holds zero bytes, at which a string made from the
    // pointer alone would stop.
    return std::string((const char*)bytes, sizeof(bytes));
}

TEST(HostImage, OnlyPNGDataWithASizeMakesAnImage)
{
    LogCapture log(LogCapture::kAllowErrors);
    std::string png = SmallPNG();
    std::shared_ptr<HostImage> image = HostImage::FromPNGData(png.data(), png.size());
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(2u, image->width);
    EXPECT_EQ(3u, image->height);

    std::string noSize = png;
    // Byte 19 is the lowest byte of the width, which is stored at 16 to 19 with the highest first;
    // clearing it turns 2 into 0.
    noSize[19] = 0;
    std::string notPNG = png;
    notPNG[1] = 'J';
    EXPECT_EQ(nullptr, HostImage::FromPNGData(noSize.data(), noSize.size()));
    EXPECT_EQ(nullptr, HostImage::FromPNGData(notPNG.data(), notPNG.size()));
    // Twenty bytes reach the end of the width but not the height, so the header counts as
    // incomplete.
    EXPECT_EQ(nullptr, HostImage::FromPNGData(png.data(), 20));
    EXPECT_EQ(nullptr, HostImage::FromPNGData(nullptr, 0));
    // One error for each of the four refused inputs, and none for the image that was made.
    EXPECT_EQ(4u, log.GetMessages().size());
}

TEST(HostActivityViewController, PresentingWritesEveryItemToTheOutboxWithOneLogLine)
{
    HostRunLoop::Main().Reset();
    const core::string outbox = GetHostShareOutboxPath();
    // Files left by an earlier run would shift the numbers expected in the log line.
    ASSERT_EQ(0, system(("rm -rf '" + std::string(outbox.c_str()) + "'").c_str()));
    ASSERT_TRUE(CreateFolderRecursive(outbox.c_str()));
    // The highest number already there is 7, so the new items start at 8.
    ASSERT_TRUE(WriteFileAtomically((outbox + "/7.txt").c_str(), "old", 3));

    std::string png = SmallPNG();
    HostViewController root;
    HostActivityViewController share;
    share.AddImage(HostImage::FromPNGData(png.data(), png.size()));
    share.AddText("I cleared the level");
    // Dropped, so five calls leave four items and no number is used up.
    share.AddImage(nullptr);
    // The same bytes as the image, added as data: the signature gives them a .png name, while the
    // three bytes of "raw" are too short to match and get .dat.
    share.AddData(png.data(), png.size());
    share.AddData("raw", 3);
    int anchor = 0;
    share.SetPopoverSource(&anchor, HostRect{ 1, 2, 3, 4 });
    EXPECT_EQ(&anchor, share.GetPopoverSourceView());
    EXPECT_EQ(4.0f, share.GetPopoverSourceRect().height);
    ASSERT_EQ(4u, share.GetItems().size());

    LogCapture log;
    // The log line and the files are checked as soon as this returns, so the writing has to happen
    // within the call.
    ASSERT_TRUE(root.PresentViewController(&share, true, nullptr, nullptr));
    ASSERT_EQ(1u, log.GetMessages().size());
    EXPECT_EQ("Shared 4 item(s) into " + std::string(outbox.c_str()) + ": 8.png 9.txt 10.png 11.dat", log.GetMessages()[0].message);

    core::string contents;
    ASSERT_TRUE(ReadWholeFile((outbox + "/8.png").c_str(), contents));
    EXPECT_EQ(png, std::string(contents.c_str(), contents.size()));
    ASSERT_TRUE(ReadWholeFile((outbox + "/9.txt").c_str(), contents));
    EXPECT_EQ("I cleared the level", std::string(contents.c_str(), contents.size()));
    // Data keeps its bytes; only its name tells a PNG from anything else.
    ASSERT_TRUE(ReadWholeFile((outbox + "/10.png").c_str(), contents));
    EXPECT_EQ(png, std::string(contents.c_str(), contents.size()));
    ASSERT_TRUE(ReadWholeFile((outbox + "/11.dat").c_str(), contents));
    EXPECT_EQ("raw", std::string(contents.c_str(), contents.size()));
    // The file that was there before must be neither overwritten nor renumbered.
    ASSERT_TRUE(ReadWholeFile((outbox + "/7.txt").c_str(), contents));
    EXPECT_EQ("old", std::string(contents.c_str(), contents.size()));
    HostRunLoop::Main().Reset();
}

TEST(HostAlertView, KeepsItsTextsAndButtonsInOrder)
{
    HostAlertView alert("Title", "Message");
    EXPECT_EQ(0, alert.AddButton("OK"));
    EXPECT_EQ(1, alert.AddButton("Cancel"));
    EXPECT_EQ("Title", alert.GetTitle());
    EXPECT_EQ("Message", alert.GetMessage());
    ASSERT_EQ(2u, alert.GetButtons().size());
    EXPECT_EQ("Cancel", alert.GetButtons()[1]);
    EXPECT_FALSE(alert.IsVisible());
    alert.Show();
    EXPECT_TRUE(alert.IsVisible());

    HostActivityIndicatorView indicator(2);
    EXPECT_EQ(2, indicator.GetStyle());
    indicator.StartAnimating();
    EXPECT_TRUE(indicator.IsAnimating());
}
}
