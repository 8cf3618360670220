// The client's surface records and render targets: records handed out at
// once, their pending-resolve states kept on the main thread, and targets
// bound by record.
#include "Runtime/Core/Logging/LogAssert.h"
#include "Runtime/Core/Memory/Memory.h"
#include "Runtime/GfxDevice/GfxDeviceGlobals.h"
#include "Runtime/GfxDevice/threaded/GfxDeviceClient.h"

// The label has to match the one used when the record is freed: AllocateSurfaceRecord pairs
// kMemGfxThread with FreeSurfaceRecord, and AllocateHandleRecord pairs kMemGfxDevice with
// FreeHandleRecord.
ClientSurfaceRecord* GfxDeviceClient::NewSurfaceRecord(bool colorSurface, MemoryLabel label)
{
    ClientSurfaceRecord* record = static_cast<ClientSurfaceRecord*>(MallocWithLabel(sizeof(ClientSurfaceRecord), 16, label, kAllocateOptionNone, __FILE__, __LINE__));
    if (record == nullptr)
        return nullptr;
    // No constructor runs on this memory, so zeroing supplies the defaults: a null backendSurface,
    // a size of 0 by 0 and a pendingResolve of kPendingResolveNone. A field that needs another
    // start value must be set below, as samples and dimension are.
    memset(static_cast<void*>(record), 0, sizeof(*record));
    record->samples = 1;
    record->dimension = 2;
    record->colorSurface = colorSurface;
    return record;
}

// The assignment works on the base type, so backendSurface, spare and pendingResolve, which belong
// to ClientSurfaceRecord, keep their values in the destination.
void GfxDeviceClient::CopySurfaceDescription(RenderSurfaceBase& destination, const RenderSurfaceBase& source)
{
    destination = source;
}

// Null is accepted so that callers can walk m_ActiveColors with its empty slots. The cast needs a
// client record; a back-end surface must not be passed here.
void GfxDeviceClient::SetPendingResolve(RenderSurfaceBase* surface, int32_t state)
{
    if (surface != nullptr)
        static_cast<ClientSurfaceRecord*>(surface)->pendingResolve = state;
}

// The caller gets its record at once, even when the command is merely queued. While serializing,
// backendSurface is still null on return; the direct path fills it from the back end straight
// away.
RenderSurfaceBase* GfxDeviceClient::AllocateSurfaceRecord(bool colorSurface)
{
    ClientSurfaceRecord* record = NewSurfaceRecord(colorSurface, kMemGfxThread);
    if (record == nullptr)
        return nullptr;
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandAllocateSurfaceRecord);
        m_Writer.WritePointer(record);
        m_Writer.WriteBool(colorSurface);
    }
    else if (m_RealDevice != nullptr)
        record->backendSurface = m_RealDevice->AllocateSurfaceRecord(colorSurface);
    return record;
}

// The caller must drop its pointer after this call on both paths, since the queued command carries
// the record's address.
void GfxDeviceClient::FreeSurfaceRecord(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    if (m_Serialize)
    {
        // The worker frees both records.
        WriteCommand(kGfxCommandFreeSurfaceRecord);
        m_Writer.WritePointer(surface);
        return;
    }
    // The back-end surface goes first, because the pointer to it is read from the record that is
    // released next.
    if (m_RealDevice != nullptr && BackendSurfaceOf(surface) != nullptr)
        m_RealDevice->FreeSurfaceRecord(BackendSurfaceOf(surface));
    FreeWithLabel(surface, kMemGfxThread);
}

// While serializing, true means that the command was queued, not that the objects exist. On the
// direct path the back end's own result is returned, or false when there is no back end or no
// back-end surface.
bool GfxDeviceClient::CreateColorSurfaceObjects(RenderSurfaceBase* surface, int32_t format)
{
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandCreateColorSurfaceObjects);
        m_Writer.WritePointer(surface);
        m_Writer.WriteInt(format);
        return true;
    }
    RenderSurfaceBase* backend = BackendSurfaceOf(surface);
    if (m_RealDevice == nullptr || backend == nullptr)
        return false;
    // The back end works on its own record, so the size and the other fields set on the client's
    // record have to reach it before it creates objects.
    CopySurfaceDescription(*backend, *surface);
    return m_RealDevice->CreateColorSurfaceObjects(backend, format);
}

// Takes the same two paths as CreateColorSurfaceObjects, so true is just as limited a promise
// while serializing.
bool GfxDeviceClient::CreateDepthSurfaceObjects(RenderSurfaceBase* surface, int32_t depthFormat)
{
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandCreateDepthSurfaceObjects);
        m_Writer.WritePointer(surface);
        m_Writer.WriteInt(depthFormat);
        return true;
    }
    RenderSurfaceBase* backend = BackendSurfaceOf(surface);
    if (m_RealDevice == nullptr || backend == nullptr)
        return false;
    CopySurfaceDescription(*backend, *surface);
    return m_RealDevice->CreateDepthSurfaceObjects(backend, depthFormat);
}

// The records themselves stay allocated; FreeSurfaceRecord is still needed afterwards.
void GfxDeviceClient::DestroySurfaceObjects(RenderSurfaceBase* surface)
{
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandDestroySurfaceObjects);
        m_Writer.WritePointer(surface);
    }
    else if (m_RealDevice != nullptr && BackendSurfaceOf(surface) != nullptr)
        m_RealDevice->DestroySurfaceObjects(BackendSurfaceOf(surface));
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandResolveColorSurface);
        m_Writer.WritePointer(source);
        m_Writer.WritePointer(destination);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->ResolveColorSurface(BackendSurfaceOf(source), BackendSurfaceOf(destination));
}

void GfxDeviceClient::DiscardContents(RenderSurfaceBase* surface)
{
    if (surface == nullptr)
        return;
    // The client's state changes now, on the calling thread, not when the queued command is
    // replayed. Unlike PrepareDrawState, this does not depend on statistics being collected.
    SetPendingResolve(surface, kPendingResolveNone);
    surface->loadAction = 2;
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandDiscardContents);
        m_Writer.WritePointer(surface);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->DiscardContents(BackendSurfaceOf(surface));
}

void GfxDeviceClient::ClearPendingResolveOnActiveTargets()
{
    // Visiting the whole array is fine because BindRenderTargets nulls the slots past the bound
    // count and SetPendingResolve skips nulls.
    for (RenderSurfaceBase* color : m_ActiveColors)
        SetPendingResolve(color, kPendingResolveNone);
    SetPendingResolve(m_ActiveDepth, kPendingResolveNone);
}

void GfxDeviceClient::ClearPendingResolveOnSurface(RenderSurfaceBase* surface) { SetPendingResolve(surface, kPendingResolveNone); }

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderColorSurface(int32_t index)
{
    return index >= 0 && index < kMaxColorRenderTargets ? m_ActiveColors[index] : nullptr;
}

// Width and height fall back separately: a record of width 16 and height 0 over a 40 by 30
// back-end surface answers 16 and 30. With color slot 0 empty, or no back-end surface to ask, the
// answer is 0.
int32_t GfxDeviceClient::TargetDimension(bool width)
{
    const RenderSurfaceBase* record = m_ActiveColors[0];
    if (record == nullptr)
        return 0;
    const int32_t own = width ? record->width : record->height;
    if (own != 0)
        return own;
    const RenderSurfaceBase* backend = BackendSurfaceOf(m_ActiveColors[0]);
    return backend != nullptr ? (width ? backend->width : backend->height) : 0;
}

int32_t GfxDeviceClient::GetCurrentTargetWidth() { return TargetDimension(true); }
int32_t GfxDeviceClient::GetCurrentTargetHeight() { return TargetDimension(false); }
bool GfxDeviceClient::IsCurrentTargetBackBuffer() { return m_ActiveColors[0] != nullptr && m_ActiveColors[0]->backBuffer; }

// Must run while m_ActiveColors and m_ActiveDepth still hold the old targets, so BindRenderTargets
// calls it before overwriting them.
void GfxDeviceClient::MarkReplacedTargets(const RenderTargetSetup& setup)
{
    for (int32_t i = 0; i < kMaxColorRenderTargets; ++i)
    {
        ClientSurfaceRecord* old = static_cast<ClientSurfaceRecord*>(m_ActiveColors[i]);
        // The count is tested before setup.color[i], so pointers left in the setup past colorCount
        // do not pass for bound ones. A surface in state kPendingResolveRenderedInto that leaves
        // its slot becomes kPendingResolveBoundAway; one in state kPendingResolveNone stays as it
        // is.
        if (old != nullptr && (i >= setup.colorCount || setup.color[i] != old) && old->pendingResolve != kPendingResolveNone)
            old->pendingResolve = kPendingResolveBoundAway;
    }
    ClientSurfaceRecord* oldDepth = static_cast<ClientSurfaceRecord*>(m_ActiveDepth);
    if (oldDepth != nullptr && setup.depth != oldDepth && oldDepth->pendingResolve != kPendingResolveNone)
        oldDepth->pendingResolve = kPendingResolveBoundAway;
}

// Reports a mismatch without stopping the bind. Color slot 0 alone is compared with the depth
// surface, and a back-buffer color is exempt.
void GfxDeviceClient::CheckTargetDimensions()
{
    const RenderSurfaceBase* color = m_ActiveColors[0];
    if (color != nullptr && !color->backBuffer && m_ActiveDepth != nullptr && (color->width != m_ActiveDepth->width || color->height != m_ActiveDepth->height))
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");
}

void GfxDeviceClient::BindRenderTargets(const RenderTargetSetup& setup)
{
    // The count is checked before it is used to index the arrays. A refused setup leaves the
    // previous targets bound and records nothing; a count of 0 is valid and empties the color
    // slots.
    if (setup.colorCount < 0 || setup.colorCount > kMaxColorRenderTargets)
    {
        ErrorString("BindRenderTargets: color count out of range");
        return;
    }
    if (IsCollectingStats())
        MarkReplacedTargets(setup);
    // Slots past colorCount are cleared, not left alone, so that no loop over m_ActiveColors meets
    // a surface of an earlier bind.
    for (int32_t i = 0; i < kMaxColorRenderTargets; ++i)
        m_ActiveColors[i] = i < setup.colorCount ? setup.color[i] : nullptr;
    m_ActiveDepth = setup.depth;
    m_ActiveColorCount = setup.colorCount;
    CheckTargetDimensions();
    if (m_Serialize)
    {
        WriteCommand(kGfxCommandBindRenderTargets);
        // The setup is queued with the client's record pointers in it; the unwrapping done below
        // belongs to the direct path.
        m_Writer.WriteRecord(setup);
        m_Writer.Publish();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    RenderTargetSetup real = setup;
    for (int32_t i = 0; i < setup.colorCount; ++i)
    {
        RenderSurfaceBase* backend = BackendSurfaceOf(setup.color[i]);
        // A color without a back-end surface is replaced by the back buffer's, and the depth
        // surface below is treated likewise. Working on a copy keeps the caller's setup unchanged.
        real.color[i] = backend != nullptr ? backend : m_RealDevice->GetBackBufferColorSurface();
    }
    RenderSurfaceBase* depth = BackendSurfaceOf(setup.depth);
    real.depth = depth != nullptr ? depth : m_RealDevice->GetBackBufferDepthSurface();
    SetRenderTargets(*m_RealDevice, real);
}

// Marks the bound surfaces as drawn into, which later lets MarkReplacedTargets tell a used target
// from an untouched one. Without statistics the states are left alone.
void GfxDeviceClient::PrepareDrawState()
{
    if (!IsCollectingStats())
        return;
    for (RenderSurfaceBase* color : m_ActiveColors)
        SetPendingResolve(color, kPendingResolveRenderedInto);
    SetPendingResolve(m_ActiveDepth, kPendingResolveRenderedInto);
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderDepthSurface() { return m_ActiveDepth; }
int32_t GfxDeviceClient::GetActiveRenderTargetCount() { return m_ActiveColorCount; }
// The argument is ignored because color and depth surfaces share one record type.
size_t GfxDeviceClient::GetSurfaceRecordSize(bool) { return sizeof(ClientSurfaceRecord); }
RenderSurfaceBase* GfxDeviceClient::UnwrapProxySurface(RenderSurfaceBase* surface) { return BackendSurfaceOf(surface); }

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceBase* depthSurface, TextureID texture)
{
    // The texture's number travels in the pair's second pointer field; it is a value there, not an
    // address to follow.
    Handle(m_Serialize, kGfxCommandResolveDepthIntoTexture,
        [&](GfxCommandWriter& writer) { writer.WriteRecord(GfxPointerPairRecord{ depthSurface, (const void*)(uintptr_t)texture }); },
        [&](GfxDevice& backend) { backend.ResolveDepthIntoTexture(BackendSurfaceOf(depthSurface), texture); });
}

void GfxDeviceClient::SetBackBufferColorDepthSurface(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    Handle(m_Serialize, kGfxCommandSetBackBufferColorDepthSurface, [&](GfxCommandWriter& writer) {
        writer.WritePointer(color);
        writer.WritePointer(depth);
    }, [&](GfxDevice& backend) { backend.SetBackBufferColorDepthSurface(BackendSurfaceOf(color), BackendSurfaceOf(depth)); });
    // The client's own back-buffer records take the new surfaces' place.
    const std::pair<RenderSurfaceBase*, RenderSurfaceBase*> pairs[] = { { m_BackBufferColorSurface, color }, { m_BackBufferDepthSurface, depth } };
    for (const auto& pair : pairs)
        if (pair.first != nullptr && pair.second != nullptr)
        {
            *static_cast<ClientSurfaceRecord*>(pair.first) = *static_cast<ClientSurfaceRecord*>(pair.second);
            // Set after the copy, which takes over the whole source record, backendSurface
            // included, and would otherwise leave the source's own backBuffer flag in place.
            pair.first->backBuffer = true;
        }
}

// The client's fields are copied at once, so the destination answers with the new size before any
// command is replayed. backendSurface is deliberately not copied: the two records keep their own
// back-end surfaces, and the back end is asked to alias those.
void GfxDeviceClient::AliasSurfaceObjects(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    if (destination == nullptr || source == nullptr)
        return;
    ClientSurfaceRecord& target = *static_cast<ClientSurfaceRecord*>(destination);
    const ClientSurfaceRecord& from = *static_cast<const ClientSurfaceRecord*>(source);
    CopySurfaceDescription(target, from);
    target.spare = from.spare;
    target.pendingResolve = from.pendingResolve;
    Handle(m_Serialize, kGfxCommandAliasSurfaceObjects, [&](GfxCommandWriter& writer) {
        writer.WritePointer(destination);
        writer.WritePointer(source);
    }, [&](GfxDevice& backend) { backend.AliasSurfaceObjects(target.backendSurface, from.backendSurface); });
}

void GfxDeviceClient::RetargetSurfaceTexture(RenderSurfaceBase* surface, TextureID previousTexture)
{
    Handle(m_Serialize, kGfxCommandRetargetSurfaceTexture, [&](GfxCommandWriter& writer) {
        writer.WritePointer(surface);
        writer.WriteInt((int32_t)previousTexture);
    }, [&](GfxDevice& backend) {
        if (RenderSurfaceBase* backendSurface = BackendSurfaceOf(surface))
        {
            // The back-end surface takes the client's current description before the call, while
            // previousTexture names the texture it had until now.
            CopySurfaceDescription(*backendSurface, *surface);
            backend.RetargetSurfaceTexture(backendSurface, previousTexture);
        }
    });
}

void GfxDeviceClient::SetSurfaceFlags(RenderSurfaceBase* surface, uint32_t flags)
{
    Handle(m_Serialize, kGfxCommandSetSurfaceFlags, [&](GfxCommandWriter& writer) { writer.WriteRecord(GfxSurfaceFlagsRecord{ surface, flags, 0 }); },
        [&](GfxDevice& backend) { backend.SetSurfaceFlags(BackendSurfaceOf(surface), flags); });
}

void GfxDeviceClient::GenerateSurfaceMips(RenderSurfaceBase* surface)
{
    Handle(m_Serialize, kGfxCommandGenerateSurfaceMips, [&](GfxCommandWriter& writer) { writer.WritePointer(surface); },
        [&](GfxDevice& backend) { backend.GenerateSurfaceMips(BackendSurfaceOf(surface)); });
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (m_Serialize)
        WriteName(kGfxCommandSetRenderSurfaceName, surface, name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRenderSurfaceName(BackendSurfaceOf(surface), name);
}

// Handle records wrap a surface the back end made; nothing is recorded.

RenderSurfaceBase* GfxDeviceClient::AllocateHandleRecord()
{
    // This label differs from AllocateSurfaceRecord's, so a handle record must be released through
    // FreeHandleRecord and not FreeSurfaceRecord.
    return NewSurfaceRecord(false, kMemGfxDevice);
}

// The record points at source without owning it; FreeHandleRecord releases the record alone. A
// null source leaves the old description in place but clears backendSurface. An empty slot is
// ignored.
void GfxDeviceClient::FillHandleRecord(RenderSurfaceHandle& slot, RenderSurfaceBase* source, int32_t value)
{
    if (slot == nullptr)
        return;
    ClientSurfaceRecord& record = *static_cast<ClientSurfaceRecord*>(slot);
    if (source != nullptr)
        CopySurfaceDescription(record, *source);
    record.backendSurface = source;
    record.spare = value;
    record.pendingResolve = kPendingResolveNone;
}

void GfxDeviceClient::FreeHandleRecord(RenderSurfaceHandle& slot)
{
    if (slot != nullptr)
        FreeWithLabel(slot, kMemGfxDevice);
    // The slot is taken by reference and nulled, so freeing it a second time does nothing.
    slot = nullptr;
}
