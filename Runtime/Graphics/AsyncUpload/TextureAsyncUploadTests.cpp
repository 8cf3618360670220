/*
 * Checks how a texture's settings are packed, how its streamed upload is queued and how
 * UploadToGpu waits for it. A recording manager stands in for the installed one and captures the
 * request, while the fixture's device records the waits. The manager's done flag selects between
 * the path that returns at once and the one that waits.
 */
#include <gtest/gtest.h>
#include "Runtime/Graphics/GraphicsTestSupport.h"
#include "Runtime/Graphics/Texture/TextureTestClasses.h"
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Modules/QualityUploadSettings.h"
#include "Tests/Support/LogSink.h"

namespace
{
// An upload manager with one request record, installed for its scope.
class RecordingUploadManager : public IAsyncUploadManager
{
public:
    // The member initializer reads the installed manager before the body replaces it, so the
    // destructor can put it back.
    RecordingUploadManager() : m_Installed(GetAsyncUploadManager()) { SetAsyncUploadManager(this); }
    ~RecordingUploadManager() override { SetAsyncUploadManager(m_Installed); }
    IAsyncUploadManager* m_Installed;

    // The same record is handed out for each request, so queuing again overwrites what the
    // previous call filled in.
    AsyncUploadRequest* NewRequest() override { return &request; }
    AsyncUploadHandle QueueRequest(AsyncUploadRequest* queuedRequest) override
    {
        ++queued;
        // The fixed fence value 7 lets a test recognise this handle in the waits the device
        // records.
        return AsyncUploadHandle{ queuedRequest, 7 };
    }
    bool IsRequestDone(const AsyncUploadHandle&) const override { return done; }

    AsyncUploadRequest request;
    int queued = 0;
    bool done = false;
};

class FixedQualityUploadSettings : public IQualityUploadSettings
{
public:
    FixedQualityUploadSettings() { SetQualityUploadSettings(this); }
    ~FixedQualityUploadSettings() override { SetQualityUploadSettings(nullptr); }

    int32_t GetAsyncUploadTimeSlice() const override { return 5; }
    // This size should reach the device unchanged as the bufferSizeMB of a recorded wait.
    int32_t GetAsyncUploadBufferSize() const override { return 6; }
    void ApplySettings(int32_t, bool) override {}
};

class TextureAsyncUpload : public testing::Test
{
protected:
    TextureAsyncUpload() : texture(MakeTestTexture("streamed", 8, 4)) {}
    ~TextureAsyncUpload() override
    {
        DestroySingleObject(texture);
        // The log is static and outlives the fixture, so it is emptied here to keep entries from
        // reaching the next test.
        TestTexture::s_Log.clear();
    }

    // Gives the texture a stream path. Without one, QueueAsyncUpload and UploadToGpu both return
    // at their first check.
    void Stream() { texture->GetStreamData().path.assign("Data/streamed.resS"); }

    ScopedSamplerRecordingDevice device;
    TestTexture* texture;
};
}

TEST(AsyncUploadSettings, EachValueIsClampedIntoItsField)
{
    struct Case { int32_t mip, aniso, dimension, usage, filter, wrap, colorSpace; uint32_t expected; };
    // Each row is written out as shifted fields. In the fourth row, mip 300 is cut to 255, usage
    // 20 to 15, filter 9 to 7 and both wrap 5 and colour space 7 to 3.
    const Case cases[] = {
        { 3, 4, 2, 6, 2, 1, 1, 3u | 4u << 8 | 2u << 14 | 6u << 18 | 2u << 22 | 1u << 25 | 1u << 27 },
        // A negative anisotropy from a file behaves as 0 and leaves the dimension alone.
        { 1, -5, 2, 0, 1, 0, 0, 1u | 0u << 8 | 2u << 14 | 1u << 22 },
        { 1, 100, 4, 0, 1, 0, 0, 1u | 63u << 8 | 4u << 14 | 1u << 22 },
        { 300, 1, 2, 20, 9, 5, 7, 255u | 1u << 8 | 2u << 14 | 15u << 18 | 7u << 22 | 3u << 25 | 3u << 27 },
        { -1, 1, 99, -3, -1, -1, -1, 1u << 8 | 15u << 14 },
    };
    for (const Case& c : cases)
    {
        const uint32_t bits = PackAsyncUploadSettings(c.mip, c.aniso, c.dimension, c.usage, c.filter, c.wrap, c.colorSpace);
        EXPECT_EQ(c.expected, bits) << "mip " << c.mip << " aniso " << c.aniso << " dimension " << c.dimension;
        // The fields end at bit 28, so anything above would mean that a value had left its field.
        EXPECT_EQ(0u, bits >> 29);
    }
}

TEST_F(TextureAsyncUpload, QueuingFillsTheRequestFromTheTexture)
{
    RecordingUploadManager manager;
    texture->QueueAsyncUpload(1, 2);
    EXPECT_EQ(0, manager.queued);   // no streamed data

    Stream();
    texture->m_MipCount = 4;
    texture->m_UsageMode = 2;
    texture->m_ColorSpace = 1;
    texture->m_TextureSettings.m_FilterMode = 2;
    texture->m_TextureSettings.m_Aniso = -3;
    texture->m_TextureSettings.m_WrapMode = 1;
    texture->m_TextureSettings.m_MipBias = 0.5f;
    {
        // The linear colour space is active only inside this block; the last queue call of the
        // test runs after it has ended.
        ScopedActiveColorSpace linear(kLinearColorSpace);
        texture->QueueAsyncUpload(1, 2);
    }
    ASSERT_EQ(1, manager.queued);
    const AsyncUploadRequest& request = manager.request;
    EXPECT_EQ(texture->GetTextureID(), request.textureID);
    EXPECT_EQ("streamed", request.name);
    EXPECT_EQ(8, request.width);
    EXPECT_EQ(4, request.height);
    EXPECT_EQ(1, request.uploadFlags);
    EXPECT_EQ(0.5f, request.mipBias);
    // The anisotropy of -3 is expected as 0, and the colour space as 1 because linear space was
    // active while queuing.
    EXPECT_EQ(PackAsyncUploadSettings(4, 0, 2, 2, 2, 1, 1), request.bits);
    EXPECT_EQ(2, request.limit);
    EXPECT_EQ(texture, request.texture);
    EXPECT_EQ("Data/streamed.resS", request.filePath);
    EXPECT_EQ((std::vector<std::string>{ "prepare limit 2" }), TestTexture::s_Log);
    EXPECT_EQ(&manager.request, texture->GetAsyncUploadHandle().request);
    EXPECT_EQ(7, texture->GetAsyncUploadHandle().fence);

    // In gamma space the colour space is not passed on.
    texture->QueueAsyncUpload(0, 0);
    EXPECT_EQ(0u, (manager.request.bits >> 27) & 3u);
    EXPECT_EQ(0, manager.request.uploadFlags);
}

TEST_F(TextureAsyncUpload, UploadingWaitsForTheQueuedRequest)
{
    EXPECT_FALSE(texture->UploadToGpu());   // no streamed data: uploaded from memory
    // UploadToGpu returned before registering the texture, so the ID finds nothing yet.
    EXPECT_EQ(nullptr, Texture::FindTextureByID(texture->GetTextureID()));

    Stream();
    RecordingUploadManager manager;
    FixedQualityUploadSettings quality;
    texture->QueueAsyncUpload(1, 0);
    // A finished request must return without a wait; clearing the flag below sends the same handle
    // down the waiting path.
    manager.done = true;
    EXPECT_TRUE(texture->UploadToGpu());
    EXPECT_EQ(texture, Texture::FindTextureByID(texture->GetTextureID()));
    EXPECT_TRUE(device.waits.empty());

    manager.done = false;
    EXPECT_TRUE(texture->UploadToGpu());
    ASSERT_EQ(1u, device.waits.size());
    // Fence 7 comes from the recording manager and size 6 from the quality settings, which shows
    // that both values are passed through.
    EXPECT_EQ(7u, device.waits[0].fence);
    EXPECT_EQ(6, device.waits[0].bufferSizeMB);
}

TEST_F(TextureAsyncUpload, WithoutAManagerNothingIsQueuedAndTheUploadReportsIt)
{
    IAsyncUploadManager* installed = GetAsyncUploadManager();
    SetAsyncUploadManager(nullptr);
    // The path has to be set, or UploadToGpu would return false before it looks at the handle.
    Stream();
    texture->QueueAsyncUpload(1, 0);
    EXPECT_EQ(nullptr, texture->GetAsyncUploadHandle().request);
    LogCapture log;
    EXPECT_TRUE(texture->UploadToGpu());
    log.ExpectMessage("No texture data available. Please mark the texture readable or don't instantiate it.", kLogTypeError);
    EXPECT_TRUE(device.waits.empty());
    // The manager that was installed before the test goes back for the tests that follow.
    SetAsyncUploadManager(installed);
}

TEST_F(TextureAsyncUpload, StreamPathsOutsideTheFilesAreRefused)
{
    RecordingUploadManager manager;
    struct Case
    {
        const char* path;
        bool queued;
    };
    // Rooted paths and parent steps are refused with either kind of slash, even when ".." is the
    // last part. Two dots inside a name, as in "a..b.resS", are no parent step, and an archive
    // path is accepted.
    const Case cases[] = { { "/etc/passwd", false }, { "\\share\\x.resS", false }, { "../x.resS", false }, { "Data/../../x.resS", false },
        { "Data\\..\\x.resS", false }, { "Data/..", false }, { "archive:/CAB-1/CAB-1.resS", true }, { "Data/a..b.resS", true } };
    for (const Case& c : cases)
    {
        // The manager is shared by the rows, so the count restarts for each path.
        manager.queued = 0;
        texture->GetStreamData().path.assign(c.path);
        LogCapture log;
        texture->QueueAsyncUpload(1, 0);
        EXPECT_EQ(c.queued ? 1 : 0, manager.queued) << c.path;
        if (!c.queued)
            log.ExpectMessage(std::string("Texture 'streamed' names streamed data outside its files: \"") + c.path + "\"", kLogTypeError);
    }
}
