/*
 * Turns stored shader variants into a map and runs through it once so that the device prepares
 * their programs ahead of use. Loading converts keyword names to keyword sets grouped by shader
 * instance ID. WarmUp then obtains a frame, a small vertex chunk and a known projection, and hands
 * the map to WarmUpShaders, which resolves each shader and lets WarmUpVariant apply and draw the
 * matching passes. The draws share one chunk and one pass context, whose keywords are replaced
 * before each application.
 */
#include "Runtime/Rendering/ShaderRendering/ShaderVariantCollection.h"
#include <cstring>
#include "Runtime/Rendering/Immediate/DeviceMatrices.h"
#include "Runtime/GfxDevice/DynamicVBO/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/Graphics/Mesh/MeshVertexFormat.h"
#include "Runtime/Objects/BaseClasses/InstanceIDResolution.h"
#include "Runtime/Objects/Types/ClassRegistration.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"
#include "Runtime/Serialization/ValueTypes/ContainerSerialization.h"
#include "Runtime/Shaders/Passes/Pass.h"
#include "Runtime/Shaders/Passes/RuntimeShader.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"
#include "Runtime/Shaders/Passes/SubShader.h"
#include "Runtime/Shaders/Serialized/Shader.h"

namespace
{
// Three vertices of the fixed format with channels 0-4 and 7.
enum : uint32_t { kWarmUpVertexSize = 60, kWarmUpVertexCount = 3, kWarmUpChannelMask = 159 };

// A stored ID may have no object or one of another type. Both give null, which the caller skips,
// and the check is what makes the cast valid.
Shader* ResolveWarmUpShader(int32_t instanceID)
{
    Object* object = InstanceIDToObject(instanceID);
    return object != nullptr && object->IsDerivedFrom(&TypeRecords::Shader) ? static_cast<Shader*>(object) : nullptr;
}

// Applies every normal pass of the variant's light mode within the LOD
// limit and draws the chunk with what each application bound.
void WarmUpVariant(Shader& shader, const ShaderVariantCollection::Variant& variant, ShaderPassContext& context, DynamicVBO& vbo,
    const DynamicVBOChunkHandle& chunk)
{
    Varnith::RuntimeShader& runtime = *shader.GetRuntimeShader();
    const int32_t maximumLOD = Varnith::GetGlobalMaximumLOD();
    MeshVertexFormat* format = GetStaticMeshVertexFormat(kStaticFormatWithUV1AndTangent);
    for (Varnith::SubShader* subShader : runtime.subShaders)
    {
        if (subShader->lod > maximumLOD)
            continue;
        for (Varnith::Pass* pass : subShader->passes)
        {
            if (pass->state.lightMode != variant.passType || pass->kind != Varnith::Pass::kNormal)
                continue;
            // Set before each application, because ApplyPass chooses the program variant by the
            // context's keywords.
            context.keywords = variant.keywords;
            const uint32_t channels = pass->ApplyPass(0, runtime.defaultProperties, context, &shader, nullptr, nullptr);
            // Without a vertex program or a vertex format there is nothing to draw with; the pass
            // has still been applied.
            if (channels == Varnith::Pass::kNoVertexChannels || format == nullptr)
                continue;
            // The mask tells which channels the chunk really has: 159 is 31 + 128, the bits of
            // channels 0-4 and 7. The pass's own channels choose the declaration.
            vbo.DrawChunk(chunk, channels, kWarmUpChannelMask, format->GetVertexDeclaration(channels), nullptr, 0);
        }
    }
}

void WarmUpShaders(const ShaderVariantCollection::ShaderVariants& shaders, DynamicVBO& vbo, const DynamicVBOChunkHandle& chunk)
{
    ShaderPassContext context;
    // Works on a copy, so passes see the global properties while the variants' keywords stay out
    // of the global context.
    if (const ShaderPassContext* global = ShaderPassContext::GetGlobal())
        context.CopyFrom(*global);
    for (const auto& entry : shaders)
    {
        Shader* shader = ResolveWarmUpShader(entry.first);
        if (shader == nullptr || shader->GetRuntimeShader() == nullptr)
            continue;
        for (const ShaderVariantCollection::Variant& variant : entry.second)
        {
            // The light mode comes from stored data as a plain integer, so values outside the
            // enumeration's range are dropped here.
            if (variant.passType >= Varnith::kLightModeAlways && variant.passType <= Varnith::kLightModeNeverExecuted)
                WarmUpVariant(*shader, variant, context, vbo, chunk);
        }
    }
}
}

template<class TransferFunction>
void ShaderVariantCollection::VariantInfo::Transfer(TransferFunction& transfer)
{
    // The strings name the fields in the stored form; changing one would stop existing collections
    // from being read.
    transfer.Transfer(keywords, "keywords");
    transfer.Transfer(passType, "passType");
}

template<class TransferFunction>
void ShaderVariantCollection::ShaderInfo::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(shader, "shader");
    transfer.Transfer(variants, "variants");
}

ShaderVariantCollection::ShaderVariantCollection(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

ShaderVariantCollection::~ShaderVariantCollection() {}

const TypeRecord* ShaderVariantCollection::GetTypeRecord() const
{
    return GetStaticTypeRecord();
}

const TypeRecord* ShaderVariantCollection::GetStaticTypeRecord()
{
    return &TypeRecords::ShaderVariantCollection;
}

void ShaderVariantCollection::AwakeAfterLoad(AwakeFromLoadMode mode)
{
    NamedObject::AwakeAfterLoad(mode);
    // Loading again would otherwise append the same variants a second time.
    shaders.clear();
    for (const ShaderInfo& info : m_Shaders)
    {
        // Indexing makes the list on first use and finds it again later, so a shader stored twice,
        // with two variants and then one, ends with three in stored order.
        dynamic_array<Variant>& variants = shaders[info.shader.GetInstanceID()];
        for (const VariantInfo& stored : info.variants)
            variants.push_back(Variant{ KeywordSetFromString(stored.keywords), stored.passType });
    }
}

template<class TransferFunction>
void ShaderVariantCollection::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    transfer.SetVersion(1);
    transfer.Transfer(m_Shaders, "m_Shaders");
}

IMPLEMENT_OBJECT_SERIALIZE(ShaderVariantCollection)

void ShaderVariantCollection::WarmUp()
{
    if (warmedUp)
        return;
    // Set before the work, so a collection that meets an unusable device or gets no chunk is not
    // tried again.
    warmedUp = true;
    if (shaders.empty())
        return;
    GfxDevice& device = GetGfxDevice();
    const bool beginsFrame = !device.IsInsideFrame();
    if (beginsFrame)
    {
        // Usability is asked only once the frame has begun, so the early return has to end that
        // frame too.
        device.BeginFrame();
        if (!device.IsDeviceUsable())
        {
            device.EndFrame();
            return;
        }
    }
    DynamicVBO& vbo = GetDynamicVBO(device);
    DynamicVBOChunkHandle chunk;
    if (vbo.GetChunk(kWarmUpVertexSize, kWarmUpVertexCount, 0, kPrimitiveTriangleStrip, &chunk))
    {
        // Fills 60 x 3 = 180 bytes with zeros, which puts all three vertices at one point and
        // leaves the triangle without area.
        memset(chunk.vertexPointer, 0, size_t(kWarmUpVertexSize) * kWarmUpVertexCount);
        // Commits the vertices before drawing; the handle goes on naming the chunk for the draws
        // below.
        vbo.ReleaseChunk(chunk, kWarmUpVertexCount, 0);
        // The null renderer gets this far and commits its chunk, but applies and draws nothing.
        if (device.GetRenderer() != kGfxRendererNull)
        {
            DeviceMatricesScope matrices;
            LoadFullScreenOrthoMatrix(device, -1.0f, 100.0f);
            WarmUpShaders(shaders, vbo, chunk);
        }
    }
    // A frame that the caller had already begun is left open.
    if (beginsFrame)
        device.EndFrame();
}

void WarmUpShaderVariants(ShaderVariantCollection& collection)
{
    collection.WarmUp();
}

void RegisterShaderVariantCollectionClass()
{
    SetClassFactory(TypeRecords::ShaderVariantCollection, &ObjectFactoryOf<ShaderVariantCollection>, sizeof(ShaderVariantCollection));
}
