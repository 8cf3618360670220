// The records that move pictures between textures (copies and blits) and
// the one that changes how a shadow map is sampled.
#include "Runtime/Rendering/CommandBuffers/CommandBufferRun.h"

#include "Runtime/Rendering/Blit/Blit.h"
#include "Runtime/Rendering/CommandBuffers/RenderingCommandBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Graphics/RenderTexture/RenderTexture.h"
#include "Runtime/Graphics/Texture/TextureCopy.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/Objects/Types/ClassTable.h"
#include "Runtime/Shaders/PropertyNames/FastPropertyName.h"
#include "Runtime/Shaders/Materials/Material.h"
#include "Runtime/Shaders/Materials/SharedMaterialData.h"
#include "Runtime/Shaders/Passes/ShaderPassContext.h"

namespace
{
// The copy modes are the values of the word at offset 68 of a copy record; kFilterPoint is a
// texture filter mode and unrelated to them.
enum
{
    kCopyWhole = 1,
    kCopyElement = 2,
    kCopyElementMip = 3,
    kCopyRegion = 4,
    kFilterPoint = 0
};

// The texture of the instance id, replaced by what the target's built-in
// type or temporary name gives; false when that fails.
bool ResolveRecordTexture(CommandBufferRun& run, const RenderTargetRef& target, const char* op, Texture*& texture)
{
    // The id may name a texture that is not a render texture, so it is kept in `texture` and a
    // separate null pointer goes to the resolver. A successful null result, as for an unfilled
    // type 2, leaves the id's texture in place.
    texture = PPtr<Texture>(target.textureID);
    RenderTexture* resolved = nullptr;
    if (!ResolveCommandBufferTarget(run.buffer, target, op, resolved))
        return false;
    if (resolved != nullptr)
        texture = resolved;
    return true;
}

// Source fields start at 4 and destination fields at 40, each a 12-byte target followed by
// element, mip and region numbers; the mode at 68 decides how many of them are read. A source that
// fails ends the condition at once, so the destination is not resolved and logs no second warning.
// An unknown mode copies nothing.
void CopyTextureRecord(CommandBufferRun& run, const CommandRecordReader& read)
{
    Texture* source;
    Texture* destination;
    if (!ResolveRecordTexture(run, read.Target(4), "Copy source", source) || !ResolveRecordTexture(run, read.Target(40), "Copy destination", destination))
        return;
    switch (read.Int(68))
    {
        case kCopyWhole:
            CopyTexture(source, destination);
            break;
        case kCopyElement:
            CopyTextureElement(source, read.Int(16), destination, read.Int(52));
            break;
        case kCopyElementMip:
            CopyTextureElementMip(source, read.Int(16), read.Int(20), destination, read.Int(52), read.Int(56));
            break;
        case kCopyRegion:
            CopyTextureRegion(source, read.Int(16), read.Int(20), read.Int(24), read.Int(28), read.Int(32), read.Int(36), destination, read.Int(52),
                              read.Int(56), read.Int(60), read.Int(64));
            break;
        default:
            break;
    }
}

void BlitRecord(CommandBufferRun& run, const CommandRecordReader& read)
{
    static const int32_t mainTex = Varnith::MakeFastPropertyName("_MainTex");
    const RenderTargetRef sourceTarget = read.Target(4);
    const RenderTargetRef destinationTarget = read.Target(16);
    Texture* source = PPtr<Texture>(sourceTarget.textureID);
    // A texture found by id wins over the built-in type and the name. Type 1 is left for the read
    // of the active target below. A source that cannot be resolved stays null and the blit still
    // goes on, whereas a failed destination ends the record.
    if (source == nullptr && sourceTarget.builtinType != 1 && !ResolveRecordTexture(run, sourceTarget, "Blit source", source))
        source = nullptr;
    Material* material = PPtr<Material>(read.Int(28));
    uint32_t options = kBlitSetRenderTarget;
    if (source != nullptr && material != nullptr && material->HasProperty(mainTex))
        options |= kBlitBindMainTex;
    SharedMaterialData* data = material != nullptr ? material->AcquireSharedData() : nullptr;
    if (data != nullptr)
    {
        // The buffer takes over the acquired reference without a further Retain and drops it in
        // ReleaseTemporaries. Adopting comes before the destination check so that the early return
        // leaves no reference behind.
        run.buffer.AdoptMaterialState(data);
    }
    if (source == nullptr && sourceTarget.builtinType == 1)
        source = RenderTexture::GetActive(0);
    Texture* destinationTexture;
    if (!ResolveRecordTexture(run, destinationTarget, "Blit destination", destinationTexture))
        return;
    // A destination that is some other kind of texture is passed on as null, the same as an empty
    // one.
    RenderTexture* destination = destinationTexture != nullptr && destinationTexture->IsDerivedFrom(&TypeRecords::RenderTexture)
        ? static_cast<RenderTexture*>(destinationTexture) : nullptr;
    const int32_t depthSlice = destinationTarget.builtinType == 1 ? run.device.GetDepthSlice() : 0;
    if (data != nullptr)
        BlitCore(run.context, source, destination, depthSlice, *data, "(Unknown material)", material->GetShader(), read.Short(32), options, -1,
                 Vector2f(1.0f, 1.0f), Vector2f(0.0f, 0.0f));
    else
        BlitTexture(source, destination, depthSlice, false);
    run.targetsChanged = true;
}

void SetShadowSamplingRecord(CommandBufferRun& run, const CommandRecordReader& read)
{
    RenderTexture* texture = PPtr<RenderTexture>(read.Int(4));
    if (!ResolveCommandBufferTarget(run.buffer, read.Target(4), "Shadowmap", texture) || texture == nullptr
        || texture->GetColorFormat() != RenderTexture::kFormatShadowMap)
        return;
    bool remembered = false;
    for (const CommandBufferSampledShadowMap& entry : run.sampledShadowMaps)
        remembered = remembered || entry.texture == texture;
    // The filter mode is stored once, before the first change. A map with filter mode 1 that two
    // records switch to sampling mode 1 would otherwise be stored a second time with kFilterPoint,
    // and the restore, going through the list in order, would end on that value.
    if (!remembered)
        run.sampledShadowMaps.push_back(CommandBufferSampledShadowMap{ texture, texture->GetFilterMode() });
    const int32_t mode = read.Int(16);
    texture->SetShadowSamplingMode(mode);
    // Point filtering is set for mode 1 alone; a later record with another mode leaves it in place
    // until the restore.
    if (mode == 1)
        texture->SetFilterMode(kFilterPoint);
}
}

void RunCommandBufferTextureRecord(CommandBufferRun& run, const CommandRecordReader& read, int32_t kind)
{
    switch (kind)
    {
        case kCommandCopyTexture:
            CopyTextureRecord(run, read);
            break;
        case kCommandBlit:
            BlitRecord(run, read);
            break;
        case kCommandSetShadowSamplingMode:
            SetShadowSamplingRecord(run, read);
            break;
        default:
            break;
    }
}

void RestoreCommandBufferShadowMaps(CommandBufferRun& run)
{
    for (const CommandBufferSampledShadowMap& entry : run.sampledShadowMaps)
    {
        // Sampling goes back to mode 0 whatever it was before, while the filter mode goes back to
        // the stored one. Clearing the list afterwards lets later records store fresh values.
        entry.texture->SetShadowSamplingMode(0);
        entry.texture->SetFilterMode(entry.filterMode);
    }
    run.sampledShadowMaps.clear();
}
