// Sharing the capture: the PNG file under the persistent data path, the
// bytes and text the native share object hands the host's sheet, its
// popover, spinner and the old system's alert, the editor's warnings and
// the screenshot file name that could leave the data folder.
#include <filesystem>
#include <fstream>
#include <iterator>
#include "Classes/Services/Share/ShareBindings.h"
#include "Classes/Services/Share/ZQShare.h"
#include "Platform/Host/DeviceDescription.h"
#include "Platform/Host/HostView.h"
#include "Platform/Host/HostViewController.h"
#include "Platform/Host/RunLoop.h"
#include "Runtime/Scripting/Bindings/BindingConversions.h"
#include "Runtime/Scripting/Bindings/BindingTestSupport.h"
#include "Scripts/Game/Panels/PanelControls.h"
#include "Scripts/Game/Panels/PanelTestSupport.h"

namespace PanelSharingTests
{
    using namespace PanelManagerTests;

    // The folder and the editor flag are globals because the doubles below are plain functions and
    // cannot reach the fixture's members.
    std::string s_SharingFolder;
    bool s_InEditor = false;
    ScriptObject* SharingFolderDouble() { return Bindings::NewString(s_SharingFolder.c_str()); }
    bool InEditorDouble() { return s_InEditor; }

    // Reads in binary so that PNG bytes arrive unchanged. A file that cannot be opened gives an
    // empty string, which fails a comparison with real PNG data.
    std::string ReadBytes(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }

    std::string BytesOf(const Ref<Array<uint8_t>>& bytes)
    {
        std::string text;
        for (int32_t i = 0; i < bytes->GetLength(); ++i)
            text += static_cast<char>((*bytes)[i]);
        return text;
    }

    // Looks for the text anywhere inside a message, so the checks need not spell out the whole
    // line.
    bool Logged(const LogCapture& log, const std::string& part)
    {
        for (const CapturedLogMessage& message : log.GetMessages())
            if (message.message.find(part) != std::string::npos)
                return true;
        return false;
    }

    // Adds a host to the panel fixture: a root controller and a view for the share sheet, a fresh
    // folder as the data path, and a switch for the editor. Each test gets its own folder, so
    // files from one cannot satisfy another.
    class PanelSharingTest : public PanelManagerTest
    {
    protected:
        void SetUp() override
        {
            PanelManagerTest::SetUp();
            // A static initialiser runs once per process, so the share bindings are registered a
            // single time however many tests use the fixture.
            static const bool s_Registered = (RegisterShareBindings(), true);
            (void)s_Registered;
            // mkdtemp writes the final name over the X characters, which is why this is a writable
            // array and not a pointer to a literal.
            char folder[] = "/tmp/level-share-XXXXXX";
            ASSERT_NE(nullptr, mkdtemp(folder));
            s_SharingFolder = folder;
            s_InEditor = false;
            // Clears pending host work and any share object left from before, so that a null
            // current share later on really means that the test shared nothing.
            HostRunLoop::Main().Reset();
            ReleaseCurrentZQShare();
            SetHostKeyWindowRootViewController(&m_Root);
            SetHostKeyWindowView(&m_View);
        }

        void TearDown() override
        {
            // The share object goes first, while the controller and the view it was shown on are
            // still set.
            ReleaseCurrentZQShare();
            // Both pointers lead to members of this fixture, so the host must drop them before the
            // fixture is destroyed.
            SetHostKeyWindowRootViewController(nullptr);
            SetHostKeyWindowView(nullptr);
            // Undoes the system version that a test may have set, or later tests would see the old
            // system.
            SetDeviceSystemVersion(nullptr);
            HostRunLoop::Main().Reset();
            std::filesystem::remove_all(s_SharingFolder);
            PanelManagerTest::TearDown();
        }

        static std::string ScreenshotFile(const char* name = GameTexts::kScreenshotFileName) { return s_SharingFolder + "/" + name; }

        HostViewController m_Root;
        HostView m_View{ HostRect{ 0.0, 0.0, 320.0, 240.0 } };
        // The doubles replace the two engine calls for as long as the fixture lives, sending every
        // path the manager builds into the temporary folder.
        ScopedInternalCallDouble<ScriptObject*()> m_Path{ "TarvoEngine.Application::get_persistentDataPath", &SharingFolderDouble };
        ScopedInternalCallDouble<bool()> m_Editor{ "TarvoEngine.Application::get_isEditor", &InEditorDouble };
    };

    TEST_F(PanelSharingTest, ShareWithTextWritesThePNGAndHandsTheSheetTheSameBytesAndTheText)
    {
        Ref<PanelManager> manager = MakeManager();
        Ref<ScreenshotHolder> holder = MakeScreenshot(4, 3);
        // The expected bytes come from encoding the same texture here, and are then compared with
        // both the file and the sheet's data.
        const std::string png = BytesOf(holder->texture->EncodeToPNG());
        // The second pass shares an empty text, which must still give two items. It also repeats
        // the whole share while the first one's object exists.
        for (const char* text : { "Look at this", "" })
        {
            // Planted on each pass, so the deletion is logged each time and the comparison shows
            // that no old content is left.
            std::ofstream(ScreenshotFile()) << "an older screenshot";
            LogCapture log;
            manager->ShareWithText(String::NewFromUTF8(text));
            EXPECT_TRUE(Logged(log, "deleting the old screenshot " + ScreenshotFile())) << text;
            EXPECT_EQ(ReadBytes(ScreenshotFile()), png) << text;

            // Fetched again on each pass, after the share, as a pointer kept from the previous
            // pass might not be the current object.
            const ZQShare* share = GetCurrentZQShare();
            ASSERT_NE(share, nullptr);
            ASSERT_NE(share->GetSheet(), nullptr);
            const auto& items = share->GetSheet()->GetItems();
            ASSERT_EQ(items.size(), 2u) << "an empty text is still shared";
            EXPECT_EQ(items[0].kind, HostActivityItem::kData);
            EXPECT_EQ(std::string(items[0].data.begin(), items[0].data.end()), png);
            EXPECT_EQ(items[1].kind, HostActivityItem::kText);
            EXPECT_EQ(items[1].text, text);
            EXPECT_EQ(share->GetSheet()->GetPopoverSourceView(), &m_View);
            EXPECT_EQ(share->GetSheet()->GetPopoverSourceRect(), (HostRect{ 100.0, 100.0, 5.0, 5.0 }));
            ASSERT_NE(share->GetSpinner(), nullptr);
            EXPECT_TRUE(share->GetSpinner()->IsAnimating());
            EXPECT_EQ(share->GetSpinner()->GetSuperview(), &m_View);
            EXPECT_EQ(share->GetSpinner()->GetFrame(), m_View.GetFrame());

            // The spinner is taken down by work queued on the host's run loop, not within the
            // share call, so it is still turning until this pass is run.
            HostRunLoop::Main().RunPass();
            EXPECT_TRUE(Logged(log, "Dismissing loading sprite"));
            EXPECT_FALSE(share->GetSpinner()->IsAnimating());
            EXPECT_EQ(share->GetSpinner()->GetSuperview(), nullptr);
        }
    }

    // Three system versions in turn: the default one gets a sheet with an image, 7.1 a sheet
    // without a popover source, and 5.1 an alert with no sheet or spinner.
    TEST_F(PanelSharingTest, ShareImageHandsTheSheetAnImageAndAnOldSystemOnlyAnAlert)
    {
        Ref<PanelManager> manager = MakeManager();
        MakeScreenshot(4, 3);
        {
            LogCapture log;
            manager->ShareImage();
            const std::string png = ReadBytes(ScreenshotFile());
            EXPECT_TRUE(Logged(log, "Length is " + std::to_string(png.size())));
            const auto& items = GetCurrentZQShare()->GetSheet()->GetItems();
            ASSERT_EQ(items.size(), 1u);
            ASSERT_EQ(items[0].kind, HostActivityItem::kImage);
            // The sides differ, 4 by 3, so swapped dimensions would be caught. The item holds an
            // image with its own size here, not the raw bytes that the text share passes.
            EXPECT_EQ(items[0].image->width, 4u);
            EXPECT_EQ(items[0].image->height, 3u);
        }

        SetDeviceSystemVersion("7.1");
        // Goes through the static entry with imageOnly false, so this one is a share with text.
        PanelManager::Share(String::NewFromUTF8("seven"), false);
        EXPECT_EQ(GetCurrentZQShare()->GetSheet()->GetPopoverSourceView(), nullptr) << "no popover before 8.0";

        SetDeviceSystemVersion("5.1");
        LogCapture log;
        PanelManager::Share(String::NewFromUTF8("ignored"), true);
        const ZQShare* share = GetCurrentZQShare();
        EXPECT_TRUE(Logged(log, "This version of iOS is not supported activity sheet is only present with devices iOS 6+!"));
        ASSERT_NE(share->GetAlert(), nullptr);
        EXPECT_EQ(share->GetAlert()->GetTitle(), "Share is not supported");
        EXPECT_EQ(share->GetAlert()->GetMessage(),
            "Share is not supported on devices with software older than iOS 6, please update to the most current iOS software if your device is eligible to use sharing!");
        EXPECT_EQ(share->GetAlert()->GetButtons(), (std::vector<core::string, stl_allocator<core::string, kMemUtility>>{ "Ok" }));
        EXPECT_TRUE(share->GetAlert()->IsVisible());
        EXPECT_EQ(share->GetSheet(), nullptr);
        EXPECT_EQ(share->GetSpinner(), nullptr);
        EXPECT_EQ(m_Root.GetPresentedViewController(), nullptr) << "the earlier sheet went with its share object";
    }

    // The names cover a parent folder, a subfolder, a backslash, bare dots and an empty string.
    // Each must be refused with a warning while the share still writes its file under the default
    // name.
    TEST_F(PanelSharingTest, AFileNameThatCouldLeaveTheDataFolderIsRefusedForTheDefault)
    {
        Ref<PanelManager> manager = MakeManager();
        MakeScreenshot(4, 3);
        for (const char* name : { "../x.png", "shots/x.png", "..\\x.png", "..", "" })
        {
            manager->screenshotFileName = String::NewFromUTF8(name);
            LogCapture log;
            manager->ShareImage();
            EXPECT_TRUE(Logged(log, std::string("the screenshot file name \"") + name + "\" is refused")) << name;
            EXPECT_TRUE(std::filesystem::exists(ScreenshotFile())) << name;
            // Removed after each case, or the next existence check would pass on this case's file.
            std::filesystem::remove(ScreenshotFile());
        }
        // The first name would have landed here, one level above the data folder.
        EXPECT_FALSE(std::filesystem::exists(s_SharingFolder + "/../x.png"));
        manager->screenshotFileName = String::NewFromUTF8("Mine.png");
        manager->ShareImage();
        // A plain name is used as given, which shows that the check does not send everything to
        // the default.
        EXPECT_TRUE(std::filesystem::exists(ScreenshotFile("Mine.png")));
    }

    TEST_F(PanelSharingTest, TheEditorOnlyWarnsAndATakenScreenshotRemovesTheOldFile)
    {
        Ref<PanelManager> manager = MakeManager();
        MakeScreenshot(4, 3);
        s_InEditor = true;
        {
            LogCapture log;
            manager->ShareWithText(String::NewFromUTF8("hello"));
            // Exactly two messages: the notice and the line with the text. A third, such as an
            // error about a missing capture, would fail the test.
            EXPECT_EQ(log.GetMessages().size(), 2u);
            EXPECT_TRUE(Logged(log, "would share \"hello\""));
            EXPECT_FALSE(std::filesystem::exists(ScreenshotFile()));
            EXPECT_EQ(GetCurrentZQShare(), nullptr);
        }
        s_InEditor = false;

        // No frame is run after the capture is requested, so the old file must go within the
        // TakeScreenshot call itself.
        std::ofstream(ScreenshotFile()) << "an older screenshot";
        LogCapture log;
        PanelManager::TakeScreenshot();
        EXPECT_FALSE(std::filesystem::exists(ScreenshotFile()));
        EXPECT_TRUE(Logged(log, "deleting the old screenshot"));
    }

    // Two layers are checked. The manager stops when it has no capture, and the native functions,
    // called directly to get past the manager, refuse a negative length and a null pointer by
    // themselves.
    TEST_F(PanelSharingTest, ABrokenCallOrAMissingCaptureSharesNothingAndSaysWhy)
    {
        Ref<PanelManager> manager = MakeManager();
        // The refusals are logged as errors, so this capture has to be told to accept them.
        LogCapture log(LogCapture::kAllowErrors);
        manager->ShareImage();
        EXPECT_TRUE(Logged(log, "there is no screenshot to share"));
        EXPECT_EQ(GetCurrentZQShare(), nullptr);
        const uint8_t bytes[] = { 1, 2, 3 };
        ZQShareImage(bytes, -1);
        ZQShareImageWithText("text", nullptr, 3);
        EXPECT_TRUE(Logged(log, "ZQShareImage: no PNG data to share (length -1)"));
        EXPECT_TRUE(Logged(log, "ZQShareImageWithText: no PNG data to share (length 3)"));
        EXPECT_EQ(GetCurrentZQShare(), nullptr);
    }

    // Starting twice must not add the capture handler twice. A doubled handler would share the
    // same capture two times.
    TEST_F(PanelSharingTest, ASecondStartOfTheCaptureStarterStillSharesOnce)
    {
        Ref<PanelManager> manager = MakeManager();
        // Puts the capture in place by hand, so OnCaptureFlashDone can be called directly without
        // running a flash.
        manager->capture = MakeScreenshot(4, 3)->texture;
        Ref<TE::GameObject> starter = UiObject("Starter");
        // Kept inactive so that the engine does not start the component; the two calls below are
        // then the only starts.
        starter->SetActive(false);
        Ref<CaptureAndShare> share = starter->AddComponent<CaptureAndShare>();
        share->Start();
        share->Start();
        // The starter switches the manager to custom text, so the store links, which are not set
        // here, are never asked.
        EXPECT_TRUE(manager->useCustomText);
        EXPECT_EQ(Utf8(manager->GetShareText()), GameTexts::kCaptureShareText);
        LogCapture log;
        manager->OnCaptureFlashDone();
        // Never woken, the starter gets no OnDestroy from the engine; its
        // handler would share the next case's captures.
        share->OnDestroy();
        int32_t shares = 0;
        for (const CapturedLogMessage& message : log.GetMessages())
            shares += message.message.rfind("Shared 2 item(s)", 0) == 0 ? 1 : 0;
        EXPECT_EQ(shares, 1);
        const auto& items = GetCurrentZQShare()->GetSheet()->GetItems();
        ASSERT_EQ(items.size(), 2u);
        EXPECT_EQ(items[1].text, GameTexts::kCaptureShareText);
    }
}
