/*
 * Checks how the GLES device writes, names and labels its GL objects by asking GL itself for the
 * result. The fixture swaps the device's glMapBufferRange entry for a recorder that still forwards
 * to the real call, so a test can compare the requested range with the bytes that reached the
 * buffer. A write runs through BeginBufferWrite, a memcpy into the returned pointer and
 * EndBufferWrite, first with mapping and then through the staging copy. The remaining tests cover
 * native pointers and debug labels. Buffers made through the fixture are deleted by it; textures,
 * surfaces and programs are released by the test that made them.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLESTestSupport.h"
#include "Runtime/GfxDevice/opengles/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/opengles/TextureRecordGLES.h"
#include "Runtime/GfxDevice/Image/TextureFormat.h"

namespace
{
const size_t kBufferSize = 64;

// The ranges and access bits glMapBufferRange was asked for.
struct MapCall
{
    GLintptr offset;
    GLsizeiptr length;
    GLbitfield access;
};
// Shared by the tests because the recorder is a plain function with no object to store into. SetUp
// empties it, and the mapping test empties it again before each write it measures.
std::vector<MapCall> s_MapCalls;
decltype(&::glMapBufferRange) s_RealMapBufferRange = nullptr;

// Forwards after recording, so the caller gets a real mapping and the written bytes can be read
// back from GL afterwards.
void* RecordMapBufferRange(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access)
{
    s_MapCalls.push_back(MapCall{ offset, length, access });
    return s_RealMapBufferRange(target, offset, length, access);
}

// Expects a device with glMapBufferRange. The hook lives in that device's function table, so it is
// installed after CreateDevice and taken out before the base class tears down.
class GfxDeviceGLESBuffers : public GfxDeviceGLESTest
{
protected:
    void SetUp() override
    {
        ASSERT_NE(nullptr, CreateDevice());
        ASSERT_TRUE(GetGraphicsCaps().gles.hasMapBufferRange);
        GLFunctionTable& table = device->GetFunctionTable();
        // The real entry is saved before it is replaced; in the opposite order the recorder would
        // forward to itself without end.
        s_RealMapBufferRange = table.glMapBufferRange;
        table.glMapBufferRange = RecordMapBufferRange;
        s_MapCalls.clear();
    }

    void TearDown() override
    {
        // Deleting buffers needs a live device, so it happens before the base TearDown.
        for (GfxBuffer* buffer : buffers)
            device->DeleteBuffer(buffer);
        device->GetFunctionTable().glMapBufferRange = s_RealMapBufferRange;
        GfxDeviceGLESTest::TearDown();
    }

    // The buffer is remembered for TearDown, so a test must not delete it itself. It starts with a
    // null data pointer; tests that compare contents fill it with UpdateBuffer first.
    BufferGLES* Make(GfxBufferMode mode, size_t size = kBufferSize)
    {
        buffers.push_back(device->CreateBuffer(GfxBufferDesc{ size, kGfxBufferTargetVertex, mode, 0 }, nullptr, 0));
        return static_cast<BufferGLES*>(buffers.back());
    }

    // Reads through the GL name of the data buffer, so the comparison sees what GL holds and not
    // the staging copy.
    static std::vector<uint8_t> Contents(const BufferGLES& buffer) { return ReadGLBufferContents(buffer.dataBuffer->GetName(), buffer.desc.size); }

    // Bytes step by 7 and wrap at 256: seed 3 gives 3, 10, 17. Neighbouring bytes differ, so data
    // landing at a shifted offset does not compare equal.
    static std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
    {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = uint8_t(seed + i * 7);
        return bytes;
    }

    std::vector<GfxBuffer*> buffers;
};

TEST_F(GfxDeviceGLESBuffers, MappedWritesMapTheRangeWithTheModesAccess)
{
    struct Case
    {
        const char* name;
        GfxBufferMode mode;
        size_t offset, size;
        GLsizeiptr mappedLength; // 0: no mapping, null returned
        GLbitfield access;
    };
    // The buffers hold 64 bytes. Size 0 at offset 16 means the rest, 64 - 16 = 48. The refused
    // range ends at 40 + 32 = 72, and offset 72 lies past the end even with size 0, where an
    // unsigned 64 - 72 would wrap to a huge length. The streaming masks differ from the dynamic
    // ones by the missing 0x08 bit.
    const Case cases[] = {
        { "size 0 maps up to the end", kGfxBufferModeDynamic, 16, 0, 48, 0x3A },
        { "a dynamic range", kGfxBufferModeDynamic, 8, 24, 24, 0x3A },
        { "a stream from the start", kGfxBufferModeStreaming, 0, 0, 64, 0x32 },
        { "a stream appended to", kGfxBufferModeStreaming, 40, 8, 8, 0x32 },
        { "a static buffer is not mapped", kGfxBufferModeImmutable, 0, 0, 0, 0 },
        { "a range past the end is refused", kGfxBufferModeDynamic, 40, 32, 0, 0 },
        { "an offset past the end is refused", kGfxBufferModeDynamic, 72, 0, 0, 0 },
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        BufferGLES* buffer = Make(test.mode);
        device->UpdateBuffer(buffer, std::vector<uint8_t>(kBufferSize, 0).data(), 0);
        // Drops whatever the zero fill above may have recorded, so the count below belongs to
        // BeginBufferWrite alone.
        s_MapCalls.clear();
        uint8_t* pointer = static_cast<uint8_t*>(device->BeginBufferWrite(buffer, test.offset, test.size));
        if (test.mappedLength == 0)
        {
            EXPECT_EQ(nullptr, pointer);
            // A refusal has to come before GL is asked: a null pointer with a recorded call would
            // mean GL had rejected the range instead.
            EXPECT_TRUE(s_MapCalls.empty());
            continue;
        }
        ASSERT_NE(nullptr, pointer);
        ASSERT_EQ(1u, s_MapCalls.size());
        EXPECT_EQ(GLintptr(test.offset), s_MapCalls[0].offset);
        EXPECT_EQ(test.mappedLength, s_MapCalls[0].length);
        EXPECT_EQ(test.access, s_MapCalls[0].access);
        // Sized by the mapped length and not by test.size, which is 0 in the case that maps 48
        // bytes.
        const std::vector<uint8_t> written = Pattern(size_t(test.mappedLength), 3);
        memcpy(pointer, written.data(), written.size());
        device->EndBufferWrite(buffer, written.size());
        EXPECT_FALSE(buffer->mappedWrite);
        const std::vector<uint8_t> contents = Contents(*buffer);
        EXPECT_EQ(written, std::vector<uint8_t>(contents.begin() + long(test.offset), contents.begin() + long(test.offset) + test.mappedLength));
        // GL keeps an error until it is asked for, so a bad flush or unmap in EndBufferWrite would
        // show here.
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }
}

// With mapping switched off, BeginBufferWrite hands out a pointer into the buffer's stagingCopy
// and EndBufferWrite brings the bytes to GL. Static buffers, which refuse a mapped write, accept a
// staged one.
TEST_F(GfxDeviceGLESBuffers, StagedWritesLandAtTheOffsetAndStaticBuffersDropTheCopy)
{
    GetGraphicsCaps().gles.hasMapBufferRange = false;
    for (const GfxBufferMode mode : { kGfxBufferModeImmutable, kGfxBufferModeDynamic })
    {
        SCOPED_TRACE(mode);
        BufferGLES* buffer = Make(mode);
        // The old bytes 16 to 23 start at 90 + 16 * 7 = 202 and the new ones at 200, both stepping
        // by 7, so each overwritten byte changes by 2 and a lost write cannot go unnoticed.
        const std::vector<uint8_t> before = Pattern(kBufferSize, 90);
        device->UpdateBuffer(buffer, before.data(), 0);
        uint8_t* pointer = static_cast<uint8_t*>(device->BeginBufferWrite(buffer, 16, 8));
        ASSERT_NE(nullptr, pointer);
        EXPECT_TRUE(s_MapCalls.empty());
        EXPECT_EQ(buffer->stagingCopy.data() + 16, pointer);
        const std::vector<uint8_t> written = Pattern(8, 200);
        memcpy(pointer, written.data(), written.size());
        device->EndBufferWrite(buffer, written.size());
        std::vector<uint8_t> expected = before;
        std::copy(written.begin(), written.end(), expected.begin() + 16);
        EXPECT_EQ(expected, Contents(*buffer));
        // Capacity is compared instead of size because clearing a vector keeps its memory; 0
        // proves the static buffer gave it back, while the dynamic one keeps its 64 bytes for the
        // next write.
        EXPECT_EQ(mode == kGfxBufferModeImmutable ? 0u : kBufferSize, buffer->stagingCopy.capacity());
    }
    EXPECT_EQ(nullptr, device->BeginBufferWrite(Make(kGfxBufferModeDynamic), 60, 8)) << "a write past the end would overrun the copy";
}

// Native pointers carry the GL name as an integer cast to void*, not an address, so they must not
// be dereferenced. A null buffer gives null.
TEST_F(GfxDeviceGLESBuffers, NativeNamesOfBuffersAndTextures)
{
    BufferGLES* buffer = Make(kGfxBufferModeImmutable);
    EXPECT_EQ(reinterpret_cast<void*>(uintptr_t(buffer->dataBuffer->GetName())), device->GetNativeVertexBufferPointer(buffer));
    EXPECT_EQ(device->GetNativeVertexBufferPointer(buffer), device->GetNativeIndexBufferPointer(buffer));
    EXPECT_EQ(nullptr, device->GetNativeVertexBufferPointer(nullptr));

    // A GL texture made outside the device (a name becomes a texture when
    // first bound).
    GLuint name = 0;
    GLint saved = 0;
    glGenTextures(1, &name);
    // The raw bind below is undone with this value, so the context keeps the binding it had
    // before.
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
    glBindTexture(GL_TEXTURE_2D, name);
    glBindTexture(GL_TEXTURE_2D, GLuint(saved));
    const TextureID id = device->CreateTextureID();
    device->RegisterNativeTexture(id, reinterpret_cast<void*>(uintptr_t(name)));
    EXPECT_EQ(reinterpret_cast<void*>(uintptr_t(name)), device->GetNativeTexturePointer(id));
    // Ends the link between id and GL name but does not delete the texture, which is why the test
    // deletes the name itself at the end.
    device->UnregisterNativeTexture(id);
    EXPECT_EQ(nullptr, device->GetNativeTexturePointer(id));
    EXPECT_EQ(nullptr, FindTextureRecordGLES(id));
    EXPECT_TRUE(glIsTexture(name)) << "the GL texture stays alive";
    glDeleteTextures(1, &name);
}

TEST_F(GfxDeviceGLESBuffers, DebugLabelsReachTheirGLObjects)
{
    ASSERT_TRUE(GetGraphicsCaps().gles.hasDebugLabels);
    GLFunctionTable& table = device->GetFunctionTable();
    // Asks GL for the label and cuts the text to the reported length; labels here must fit the
    // 64-byte array.
    const auto label = [&table](int32_t kind, uint32_t name) {
        char text[64] = {};
        int32_t length = 0;
        table.GetObjectLabel(kind, name, int32_t(sizeof(text)), &length, text);
        return std::string(text, size_t(length));
    };
    const TextureID texture = device->CreateTextureID();
    const uint8_t texel[4] = { 1, 2, 3, 4 };
    // GL can label only an object that exists, so the texture gets its data before its name.
    device->UploadTexture2D(texture, 2, texel, sizeof(texel), 1, 1, kTexFormatRGBA32, 1, 0, 0);
    device->SetTextureName(texture, "albedo");
    EXPECT_EQ("albedo", label(kGLObjectTexture, FindTextureRecordGLES(texture)->name));

    BufferGLES* buffer = Make(kGfxBufferModeImmutable);
    device->UpdateBuffer(buffer, std::vector<uint8_t>(kBufferSize, 0).data(), 0);
    device->SetBufferName(buffer, "vertices");
    EXPECT_EQ("vertices", label(kGLObjectBuffer, buffer->dataBuffer->GetName()));

    RenderSurfaceBase* textured = device->CreateRenderColorSurface(device->CreateTextureID(), 8, 8, 1, 1, 2, 0, 0);
    // Texture ID 0 makes a surface backed by a renderbuffer, so its label has to go to a different
    // kind of GL object than that of the textured surface.
    RenderSurfaceBase* renderbuffer = device->CreateRenderColorSurface(0, 8, 8, 1, 1, 2, 0, 0);
    device->SetRenderSurfaceName(textured, "target");
    device->SetRenderSurfaceName(renderbuffer, "msaa");
    EXPECT_EQ("target", label(kGLObjectTexture, FindTextureRecordGLES(textured->textureID)->name));
    EXPECT_EQ("msaa", label(kGLObjectRenderbuffer, static_cast<RenderSurfaceGLES*>(renderbuffer)->renderbuffer));

    // Both stages share one string, each behind its own macro and with its own #version line.
    const std::string text = "#ifdef VERTEX\n#version 300 es\nin vec4 in_POSITION0;\nvoid main() { gl_Position = in_POSITION0; }\n#endif\n"
                             "#ifdef FRAGMENT\n#version 300 es\nout highp vec4 o;\nvoid main() { o = vec4(1.0); }\n#endif\n";
    GpuProgramCreationRecord record;
    GpuProgram* program = CreateGlslGpuProgramGLES(2, text.data(), text.size(), &record);
    ASSERT_NE(nullptr, program);
    device->SetGpuProgramName(program, "blit");
    EXPECT_EQ("blit", label(kGLObjectProgram, static_cast<GlslGpuProgramGLES*>(program)->GetProgramName()));

    // Without label support the surfaces stay unlabelled.
    GetGraphicsCaps().gles.hasDebugLabels = false;
    // If this call still reached GL, the label read below would be "other" instead of the earlier
    // "msaa".
    device->SetRenderSurfaceName(renderbuffer, "other");
    GetGraphicsCaps().gles.hasDebugLabels = true;
    EXPECT_EQ("msaa", label(kGLObjectRenderbuffer, static_cast<RenderSurfaceGLES*>(renderbuffer)->renderbuffer));

    device->DestroyGpuProgram(program);
    device->DestroyRenderSurface(textured);
    device->DestroyRenderSurface(renderbuffer);
    device->DeleteTexture(texture);
    EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
}
}
