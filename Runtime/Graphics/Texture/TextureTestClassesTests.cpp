// The test texture. The file name ends in "Tests" so that it builds into the
// test executable only.
#include "Runtime/Graphics/Texture/TextureTestClasses.h"
#include "Runtime/Graphics/Mesh/MeshTestClasses.h"
#include "Runtime/Objects/Types/TypeRegistryTestSupport.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

// Only a placeholder until RegisterTextureTestClasses fills it in, which has to happen before
// MakeTestTexture can produce an object.
TypeRecord TestTexture::s_TypeRecord = MakeUnregisteredTypeRecord();
std::vector<std::string> TestTexture::s_Log;
TextureID TestTexture::s_LastDeletedTextureID = 0;

TestTexture::TestTexture(MemoryLabel label, ObjectCreationMode mode)
    : Texture(label, mode)
{
}

TestTexture::~TestTexture()
{
    // A derived destructor runs before its base's, so this catches the ID as the steps before
    // deletion left it: 0 if it was already released.
    s_LastDeletedTextureID = m_TexID;
}

void TestTexture::UnloadFromGfxDevice(bool forceUnloadAll)
{
    // Only logs, so tests can check the order of steps without a real device texture.
    s_Log.push_back(std::string(forceUnloadAll ? "unload(force) " : "unload ") + GetName());
}

void TestTexture::UploadToGfxDevice()
{
    s_Log.push_back(std::string("upload ") + GetName());
}

void TestTexture::PrepareUploadData(AsyncUploadRequest& request, int32_t limit)
{
    request.filePath = m_StreamData.path;
    request.fileOffset = m_StreamData.offset;
    request.dataSize = m_StreamData.size;
    // The limit is written to the log so that a test can see which value the caller passed.
    s_Log.push_back("prepare limit " + std::to_string(limit));
}

template<class TransferFunction>
void TestTexture::Transfer(TransferFunction& transfer)
{
    // The base fields come first; the order of these calls is the order of the serialized fields.
    Texture::Transfer(transfer);
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_TextureSettings, "m_TextureSettings");
    // The usage mode is stored under a different name than its member, and files are matched by
    // the stored name.
    transfer.Transfer(m_UsageMode, "m_LightmapFormat");
    transfer.Transfer(m_ColorSpace, "m_ColorSpace");
    transfer.Transfer(m_StreamData, "m_StreamData");
}
IMPLEMENT_OBJECT_SERIALIZE(TestTexture)

void RegisterTextureTestClasses()
{
    RegisterTestClass<TestTexture>(TestTexture::s_TypeRecord, TypeRecords::Texture, "TestTexture", 90700);
}

TestTexture* MakeTestTexture(const char* name, int32_t width, int32_t height)
{
    // The unchecked cast holds because the object is produced from TestTexture's own type record.
    TestTexture* texture = static_cast<TestTexture*>(Object::Produce(TestTexture::GetStaticTypeRecord(), 0, kMemBaseObject, kCreateObjectDefault));
    // Plain field writes apply nothing to the device, so a test that depends on the size must call
    // ApplySettings afterwards.
    texture->m_Width = width;
    texture->m_Height = height;
    texture->SetName(name);
    return texture;
}

// Called by the shared test start-up before the type table is built.
void RegisterTestClasses()
{
    RegisterTextureTestClasses();
    RegisterMeshTestClasses();
}
