// The skinning programs (generated per bone count, method, bones per vertex
// and channels, and cached), the queue of skinning draws and its flush.
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include <map>
#include <string>
#include "Runtime/Core/Containers/STLAllocator.h"
#include "Runtime/Core/Logging/Console.h"
#include "Runtime/Core/Startup/InitAndCleanup.h"
#include "Runtime/Core/Strings/CoreString.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/opengles/BufferGLES.h"
#include "Runtime/GfxDevice/opengles/DataBufferGLES.h"
#include "Runtime/GfxDevice/opengles/GLEnums.h"
#include "Runtime/GfxDevice/opengles/GLTranslationTables.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"

namespace
{
enum : uint32_t { kSkinPosition = 0x1, kSkinNormal = 0x2, kSkinTangent = 0x80 };
enum : int32_t { kSkinFloatFormat = 0, kSkinIndexFormat = 4, kFirstDesktopSkinningLevel = 5 };

struct SkinningProgram
{
    uint32_t program;
    uint32_t vertexShader;
    int32_t bonesLocation; // the "bones" location, or the "MtxBlock" index
};

// Jobs wait in the queue with plain pointers, so the destination, pose, bone data and source
// buffer must stay alive until RunSkinningJobs has run or ReleaseTransformFeedbackPrograms drops
// the queue.
struct SkinningJob
{
    VertexStreamSource vertices;
    const SkinningProgram* program;
    BufferGLES* destination;
    TransformFeedbackSkinPoseBuffer* pose;
    BufferGLES* boneData;
    int32_t vertexCount;
    int32_t bonesPerVertex;
    uint32_t channelMask;
};

// The program cache, the shared fragment shader and the queued draws.
struct SkinningPrograms
{
    std::map<uint64_t, SkinningProgram, std::less<uint64_t>, stl_allocator<std::pair<const uint64_t, SkinningProgram>, kMemGfxDevice>> programs;
    uint32_t fragmentShader = 0;
    dynamic_array<SkinningJob> jobs{ kMemGfxDevice };
};

constinit LazyStaticPointer<SkinningPrograms> s_SkinningPrograms(kMemGfxDevice, 16);

uint64_t SkinningProgramKey(int32_t boneCount, int32_t methodKind, int32_t bonesPerVertex, uint32_t channelMask)
{
    // The fields sit side by side: channel mask from bit 0, bones per vertex from 16, method from
    // 19 and bone count from 25. With 8 bones, 4 per vertex and mask 0x3 the key is 0x10040003
    // plus the method shifted by 19. They stay apart while the mask is below 0x10000 and bones per
    // vertex below 8. The casts to 64 bits come before the shifts, as 128 bones shifted by 25
    // already need bit 32.
    return (uint64_t(uint32_t(boneCount)) << 25) + (uint64_t(uint32_t(methodKind)) << 19) + (uint64_t(uint32_t(bonesPerVertex)) << 16) + channelMask;
}

bool IsEsSkinningLevel(int32_t level)
{
    return level < kFirstDesktopSkinningLevel;
}

core::string SkinningFragmentText(int32_t level)
{
    core::string text = "#version ";
    text += IsEsSkinningLevel(level) ? "300 es" : "150";
    text += "\n\n";
    // ES fragment shaders have no default float precision, so without this line the vec4 output
    // would not compile. The colour is not seen, since rasterization is discarded; the stage is
    // there because ES links no program without one.
    if (IsEsSkinningLevel(level))
        text += "precision lowp float;\n";
    text += "out vec4 outcol;\nvoid main(void) { outcol = vec4(1.0, 1.0, 1.0, 1.0); }\n";
    return text;
}

const char* SkinningMatrixSource(int32_t methodKind)
{
    // Each text leaves its mat4 open after three columns; SkinningVertexText adds the fourth and
    // the closing bracket.
    switch (methodKind)
    {
        case TFMethod::kUniformBuffer:
            return "mat4( Matrices.bones[int(idx)*3 + 0], Matrices.bones[int(idx)*3 + 1], Matrices.bones[int(idx)*3 + 2]";
        case TFMethod::kTexture:
            // The x values are the centres of three texels, 1/6, 3/6 and 5/6. The y value is the
            // centre of the bone's row: bone 3 of 8 gives 0.375 + 0.0625 = 0.4375, which is 3.5 /
            // 8.
            return "mat4(textureLod(bones, vec2(0.166, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                   "textureLod(bones, vec2(0.5, (float(idx) * max_bone_count_inv) + half_texel), 0.0), "
                   "textureLod(bones, vec2(0.833, (float(idx) * max_bone_count_inv) + half_texel), 0.0) ";
        default: return "mat4( bones[int(idx)*3 + 0], bones[int(idx)*3 + 1], bones[int(idx)*3 + 2]";
    }
}

core::string SkinningVertexText(int32_t level, int32_t boneCount, int32_t methodKind, int32_t bonesPerVertex, uint32_t channelMask)
{
    const bool es = IsEsSkinningLevel(level);
    const bool normals = (channelMask & kSkinNormal) != 0, tangents = (channelMask & kSkinTangent) != 0;
    const auto number = [](int32_t value) { return core::string(std::to_string(value).c_str()); };
    core::string text = "#version ";
    text += es ? "300 es\n" : "150\n";
    text += "\n";
    // GLSL 1.50 has no layout(location) on vertex inputs of its own, so desktop needs the
    // extension.
    if (!es)
        text += "#extension GL_ARB_explicit_attrib_location : enable\n";
    const char* precision = es ? " highp " : " ";
    text += "const int max_bone_count = " + number(boneCount) + ";\nconst" + precision + "float max_bone_count_inv = 1.0 / float(max_bone_count); \nconst" +
        precision + "float half_texel = 0.5 * max_bone_count_inv; \nlayout(location=" + number(0) + ") in vec3 in_vertex;\n";
    // Locations must match those BindSkinningAttributes counts out. With normals, four bones and
    // tangents: position 0, normal 1, indices 2, weights 3, tangent 4. With one bone, tangents and
    // no normals: position 0, index 1, tangent 2.
    int32_t location = 1;
    if (normals)
        text += "layout(location=" + number(location++) + ") in vec3 in_normal;\n";
    if (bonesPerVertex == 1)
    {
        text += "layout(location=" + number(location) + ") in " + (es ? "highp float" : "float") + " in_boneIndices;\n";
    }
    else
    {
        const char* vector = bonesPerVertex == 2 ? "vec2" : "vec4";
        text += "layout(location=" + number(location) + ") in " + vector + " in_boneIndices;\n";
        text += "layout(location=" + number(location + 1) + ") in " + vector + " in_boneWeights;\n";
    }
    if (tangents)
        text += "layout(location=" + number(bonesPerVertex == 1 ? location + 1 : location + 2) + ") in vec4 in_tangent;\n";
    text += "out vec3 out_pos;\n";
    if (normals)
        text += "out vec3 out_normal;\n";
    if (tangents)
        text += "out vec4 out_tangent;\n";
    text += "\n";
    // ES vertex stages sample at low precision unless told otherwise, which
    // would round the bone matrices read from the texture.
    text += methodKind == TFMethod::kUniform ? "uniform vec4 bones[max_bone_count*3];\n"
        : methodKind == TFMethod::kUniformBuffer ? "uniform MtxBlock { vec4 bones[max_bone_count*3]; } Matrices;\n"
        : es                                     ? "uniform highp sampler2D bones;\n"
                                                 : "uniform sampler2D bones;\n";
    text += "#define GET_MATRIX(idx) ";
    text += SkinningMatrixSource(methodKind);
    text += ", vec4(0.0, 0.0, 0.0, 1.0))\n\nvoid main(void)\n{\n\tvec4 inpos = vec4(in_vertex.xyz, 1.0);\n";
    if (bonesPerVertex == 1)
    {
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices);\n";
    }
    else
    {
        static const char* const kComponents[4] = { "x", "y", "z", "w" };
        text += " mat4 localToWorldMatrix = GET_MATRIX(in_boneIndices.x) * in_boneWeights[0];\n";
        // The first bone is added without a test; later ones are skipped at weight 0, so the index
        // in an unused slot is not looked up.
        for (int32_t bone = 1; bone < bonesPerVertex; ++bone)
        {
            text += "\tif(in_boneWeights[" + number(bone) + "] > 0.0)\n";
            text += core::string("\t\tlocalToWorldMatrix += GET_MATRIX(in_boneIndices.") + kComponents[bone] + ") * in_boneWeights[" + number(bone) + "] ;\n ";
        }
    }
    // The stored rows became the columns of the mat4, so the vector goes on the left: each output
    // component is then the dot product with one matrix row. Swapping the operands would apply the
    // transpose.
    text += "\tout_pos = (inpos * localToWorldMatrix).xyz;\n\tgl_Position = vec4(out_pos.xyz, 1.0);\n";
    // With w at 0 the translation drops out. The result is not normalized again.
    if (normals)
        text += "\tout_normal = ( vec4(in_normal.xyz, 0.0) * localToWorldMatrix).xyz;\n";
    if (tangents)
        text += "\tout_tangent = vec4( ( vec4(in_tangent.xyz, 0.0) * localToWorldMatrix).xyz, in_tangent.w);\n";
    text += "}\n";
    return text;
}

// The cached or newly built program; null, after a message, when a shader
// does not build.
const SkinningProgram* GetSkinningProgram(GfxDeviceGLES& device, int32_t boneCount, int32_t methodKind, int32_t bonesPerVertex, uint32_t channelMask)
{
    SkinningPrograms* cache = s_SkinningPrograms.Get();
    if (cache == nullptr)
        return nullptr;
    const uint64_t key = SkinningProgramKey(boneCount, methodKind, bonesPerVertex, channelMask);
    const auto found = cache->programs.find(key);
    if (found != cache->programs.end())
        return &found->second;

    GLFunctionTable& table = device.GetFunctionTable();
    // A failed compile leaves the field at 0, so the next draw without a cached program tries
    // again.
    if (cache->fragmentShader == 0)
    {
        uint32_t fragment = table.CompileShader(4, SkinningFragmentText(device.GetContextLevel()).c_str());
        if (!table.CheckShader(fragment))
        {
            PrintToConsole("ERROR: Unable to compile Transform Feedback fragment shader!\n");
            return nullptr;
        }
        cache->fragmentShader = fragment;
    }
    uint32_t vertex = table.CompileShader(0, SkinningVertexText(device.GetContextLevel(), boneCount, methodKind, bonesPerVertex, channelMask).c_str());
    if (!table.CheckShader(vertex))
    {
        PrintToConsole("ERROR: Unable to compile Transform Feedback vertex shader!\n");
        return nullptr;
    }
    uint32_t program = table.CreateProgram(vertex, 0, 0, 0, cache->fragmentShader);
    const char* varyings[3];
    GLsizei varyingCount = 0;
    if ((channelMask & kSkinPosition) != 0)
        varyings[varyingCount++] = "out_pos";
    if ((channelMask & kSkinNormal) != 0)
        varyings[varyingCount++] = "out_normal";
    if ((channelMask & kSkinTangent) != 0)
        varyings[varyingCount++] = "out_tangent";
    // GL takes the varyings in at link time, so this must come before LinkProgram. Their order is
    // the layout of the skinned vertex: position, normal and tangent together are 3 + 3 + 4
    // floats, 40 bytes, without gaps.
    table.glTransformFeedbackVaryings(program, varyingCount, varyings, GL_INTERLEAVED_ATTRIBS);
    table.LinkProgram(program);
    if (!table.CheckProgram(program))
    {
        table.DeleteShader(vertex);
        PrintToConsole("ERROR: Unable to link Transform Feedback shader!\n");
        return nullptr;
    }
    SkinningProgram record = { program, vertex, -1 };
    if (methodKind == TFMethod::kUniformBuffer)
    {
        const GLuint index = table.glGetUniformBlockIndex(program, "MtxBlock");
        table.glUniformBlockBinding(program, index, 0);
        record.bonesLocation = int32_t(index);
    }
    else
    {
        record.bonesLocation = table.glGetUniformLocation(program, "bones");
        if (methodKind == TFMethod::kTexture)
        {
            // glUniform1i writes to the program in use, so this one is made current first, through
            // the state cache so that the cache stays true. The sampler value stays with the
            // program, and unit 0 is where TextureTFMethod binds.
            device.GetState().SetProgram(program, false, 0, 0);
            table.glUniform1i(record.bonesLocation, 0);
        }
    }
    // Map nodes do not move when others are added, so the pointer stays good in queued jobs until
    // the cache is cleared.
    return &cache->programs.emplace(key, record).first->second;
}

// Points the attributes at the source vertices (stream 0) and the bone data
// (stream 1) at consecutive locations in channel order: position, normal,
// bone indices, bone weights, tangent, as the generated program declares.
void BindSkinningAttributes(GLFunctionTable& table, const SkinningJob& job)
{
    const bool normals = (job.channelMask & kSkinNormal) != 0, tangents = (job.channelMask & kSkinTangent) != 0;
    const uint32_t vertices = job.vertices.buffer != nullptr && static_cast<BufferGLES*>(job.vertices.buffer)->dataBuffer != nullptr
        ? static_cast<BufferGLES*>(job.vertices.buffer)->dataBuffer->GetName()
        : 0;
    const uint32_t bones = job.boneData != nullptr && job.boneData->dataBuffer != nullptr ? job.boneData->dataBuffer->GetName() : 0;
    const int32_t stride = int32_t(job.vertices.stride);
    // Bone data holds the weights first and then the indices, four bytes each: two bones take 8 +
    // 8 = 16 bytes, four take 16 + 16 = 32, and one bone is a bare index.
    const int32_t boneStride = job.bonesPerVertex == 1 ? 4 : (job.bonesPerVertex == 2 ? 16 : 32);
    int32_t location = 0;
    table.SetVertexAttribute(location++, vertices, 0, 3, kSkinFloatFormat, stride, 0);
    if (normals)
        table.SetVertexAttribute(location++, vertices, 0, 3, kSkinFloatFormat, stride, 12);
    if (job.bonesPerVertex == 1)
    {
        table.SetVertexAttribute(location++, bones, 0, 1, kSkinIndexFormat, boneStride, 0);
    }
    else
    {
        const uint64_t indexOffset = job.bonesPerVertex == 2 ? 8 : 16;
        table.SetVertexAttribute(location++, bones, 0, job.bonesPerVertex, kSkinIndexFormat, boneStride, indexOffset);
        table.SetVertexAttribute(location++, bones, 0, job.bonesPerVertex, kSkinFloatFormat, boneStride, 0);
    }
    // Without normals the tangent moves up to directly after the 12-byte position.
    if (tangents)
        table.SetVertexAttribute(location++, vertices, 0, 4, kSkinFloatFormat, stride, normals ? 24 : 12);
    // Arrays left enabled by an earlier draw could otherwise still be fetched, perhaps from
    // buffers too short for this vertex count.
    for (int32_t index = location; index < GetGraphicsCaps().gles.maxVertexAttributes && index < kGLMaxVertexAttributes; ++index)
        table.DisableVertexAttribute(index);
}

void RunSkinningJobs(GfxDeviceGLES& device, dynamic_array<SkinningJob>& jobs)
{
    GLFunctionTable& table = device.GetFunctionTable();
    table.Enable(kGLCapRasterizerDiscard);
    for (const SkinningJob& job : jobs)
    {
        BufferGLES& destination = *job.destination;
        destination.EnsureDataBuffer(destination.desc.size);
        // A destination without a buffer loses its own draw; the rest of the queue goes on.
        if (destination.dataBuffer == nullptr)
            continue;
        destination.dataBuffer->EnsureSize(destination.desc.size);
        table.BindTransformFeedbackBuffer(0, destination.dataBuffer->GetName());
        // The order matters: UniformTFMethod writes its uniforms into the current program, and GL
        // wants the feedback buffer bound before glBeginTransformFeedback.
        device.GetState().SetProgram(job.program->program, false, 0, 0);
        job.pose->method->BindBoneMatrices(device, job.program->bonesLocation);
        BindSkinningAttributes(table, job);
        // Points give one output record per input vertex, in the same order; GL requires the draw
        // mode to match the feedback mode.
        table.glBeginTransformFeedback(GL_POINTS);
        table.DrawArrays(kPrimitivePoints, 0, job.vertexCount, 1);
        table.glEndTransformFeedback();
        job.pose->method->AfterSkinDraw(device);
        destination.dataBuffer->MarkUpdated();
    }
    jobs.clear();
    table.Disable(kGLCapRasterizerDiscard);
    if (GetGraphicsCaps().gles.maxUniformBufferBindings > 0)
        table.BindUniformBuffer(0, 0);
    table.BindTransformFeedbackBuffer(0, 0);
}
}

void RunTransformFeedbackSkinning(GfxDeviceGLES& device, const GpuSkinningInfo& info, BufferGLES* boneData, TransformFeedbackSkinPoseBuffer& pose,
    BufferGLES& destination)
{
    // Other counts have no attribute layout. A refused draw, or one whose program fails to build,
    // queues nothing, but its flush flag still counts.
    const bool validBones = info.bonesPerVertex == 1 || info.bonesPerVertex == 2 || info.bonesPerVertex == 4;
    // The pose holds the rounded bone count, so the shader's array length equals the storage the
    // method handed out.
    const SkinningProgram* program = validBones && pose.method != nullptr && info.vertexCount > 0
        ? GetSkinningProgram(device, pose.boneCount, pose.method->GetKind(), info.bonesPerVertex, info.channelMask)
        : nullptr;
    SkinningPrograms* cache = s_SkinningPrograms.Get();
    if (cache == nullptr)
        return;
    if (program != nullptr)
    {
        // After every queued job of a program name not above this one: equal
        // programs keep their submission order.
        dynamic_array<SkinningJob>& jobs = cache->jobs;
        size_t at = jobs.size();
        // This groups draws by program. With programs 5, 7, 7 queued, a new 5 goes to index 1,
        // behind the older 5 and ahead of the 7s.
        while (at > 0 && jobs[at - 1].program->program > program->program)
            --at;
        jobs.push_back(SkinningJob{});
        for (size_t i = jobs.size() - 1; i > at; --i)
            jobs[i] = jobs[i - 1];
        jobs[at] = SkinningJob{ info.vertices, program, &destination, &pose, boneData, info.vertexCount, info.bonesPerVertex, info.channelMask };
    }
    // The bones are bound at the flush, not when the draw is queued, so a pose with a waiting draw
    // must not be updated in between.
    if (info.flush)
        RunSkinningJobs(device, cache->jobs);
}

void ReleaseTransformFeedbackPrograms(GfxDeviceGLES& device)
{
    if (!s_SkinningPrograms.IsCreated())
        return;
    GLFunctionTable& table = device.GetFunctionTable();
    SkinningPrograms& cache = *s_SkinningPrograms;
    // The queue goes first because its jobs point into the program map; draws still waiting are
    // dropped, not run.
    cache.jobs.clear_dealloc();
    for (auto& entry : cache.programs)
    {
        table.DeleteProgram(entry.second.program);
        table.DeleteShader(entry.second.vertexShader);
    }
    cache.programs.clear();
    table.DeleteShader(cache.fragmentShader);
    // Back at 0, the shader is compiled afresh by the next GetSkinningProgram call, so skinning
    // can resume after a release.
    cache.fragmentShader = 0;
}

size_t GetTransformFeedbackProgramCount()
{
    return s_SkinningPrograms.IsCreated() ? s_SkinningPrograms->programs.size() : 0;
}

uint32_t FindTransformFeedbackProgram(int32_t boneCount, int32_t methodKind, int32_t bonesPerVertex, uint32_t channelMask)
{
    if (!s_SkinningPrograms.IsCreated())
        return 0;
    // Looks up without building: a result of 0, a name GL gives no program, means this combination
    // is not in the cache. The bone count must be the rounded one the pose holds.
    const auto found = s_SkinningPrograms->programs.find(SkinningProgramKey(boneCount, methodKind, bonesPerVertex, channelMask));
    return found != s_SkinningPrograms->programs.end() ? found->second.program : 0;
}

void RegisterTransformFeedbackSkinningGLES()
{
    s_SkinningPrograms.Register("TransformFeedbackPrograms", "GfxDevice", false, 0);
}
