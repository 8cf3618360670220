// Proxy brushes: forwarding to the target, the flags rule, reverting to the
// target's settings and the guard against proxy chains that loop.
#include "Scripts/Kits/TileMap/Brushes/ProxyBrush.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Scripts/Engine/Logging/Debug.h"

namespace TileMapKit
{
    using TarvoEngine::Material;
    using TarvoEngine::Quaternion;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector3;

    namespace
    {
        // Answers null both for a brush that is no proxy and for a proxy without a target, so
        // callers can treat either as the end of the chain.
        Ref<Brush> NextInProxyChain(const Ref<Brush>& brush)
        {
            Ref<ProxyBrush> proxy = As<ProxyBrush>(brush);
            return proxy.IsNull() ? Ref<Brush>() : proxy->target;
        }

        // Whether the chain of targets from start meets the brush, or runs
        // in a circle of its own (two walkers, one twice as fast, meet).
        bool ProxyChainReaches(const Ref<Brush>& start, const Ref<Brush>& brush)
        {
            Ref<Brush> slow = start;
            Ref<Brush> fast = start;
            while (!fast.IsNull())
            {
                // The start itself is compared before any step, so a proxy targeted at itself is
                // found at once. The fast walker tests both brushes it passes in a round, so it
                // skips none on its way.
                if (fast.GetObject() == brush.GetObject())
                    return true;
                fast = NextInProxyChain(fast);
                if (fast.IsNull())
                    return false;
                if (fast.GetObject() == brush.GetObject())
                    return true;
                fast = NextInProxyChain(fast);
                slow = NextInProxyChain(slow);
                // Take a ring of B and C that the searched brush is not in. Both walkers start at
                // B; after one round fast is at B and slow at C, after two rounds both are at B.
                // Without this comparison such a ring would keep the loop running forever.
                if (!fast.IsNull() && fast.GetObject() == slow.GetObject())
                    return true;
            }
            return false;
        }
    }

    void ProxyBrush::set_Target(const Ref<Brush>& value)
    {
        // Checked before the assignment, so a refusal leaves the old target in place. Null skips
        // the walk and simply clears the target.
        if (!value.IsNull() && ProxyChainReaches(value, RefTo(this)))
            Raise(New<ArgumentException>(String::NewFromUTF8(KitTexts::kProxyTargetLoops), String::NewFromUTF8("value")));
        target = value;
        // A new target starts with a clean slate: should its chain loop later, the error is logged
        // again.
        loopReported = false;
    }

    Ref<Brush> ProxyBrush::ForwardTarget()
    {
        // The chain is walked anew on each call, because the public target field can be written
        // without going through set_Target. A missing target returns here without logging.
        if (target.IsNull() || !ProxyChainReaches(target, RefTo(this)))
            return target;
        if (!loopReported)
        {
            loopReported = true;
            TarvoEngine::Debug::LogErrorWithContext(Strings::Format(String::NewFromUTF8(KitTexts::kProxyChainLoops), get_name()), RefTo(this));
        }
        // Null stops the recursion: handing out a target from a ring would make the proxies in it
        // forward to each other without end.
        return nullptr;
    }

    Ref<Brush> ProxyBrush::PassedTransformBrush(const Ref<Brush>& transformBrush)
    {
        // With proxy A on proxy B on brush C, A turns itself into B, and B then recognizes itself
        // and passes C. If A overrides transforms, A stays the transform brush, and B leaves it
        // alone because it is not B.
        return transformBrush.GetObject() == this && !overrideTransforms ? ForwardTarget() : transformBrush;
    }

    int32_t ProxyBrush::get_TileFlags()
    {
        if (overrideFlags)
            return tileFlags;
        Ref<Brush> forward = ForwardTarget();
        // The target may be a proxy as well, in which case its own override decides or the
        // question moves one brush further.
        return forward.IsNull() ? 0 : forward->get_TileFlags();
    }

    void ProxyBrush::set_TileFlags(int32_t value)
    {
        if (overrideFlags)
            tileFlags = value;
    }

    void ProxyBrush::PrepareTileData(const Ref<ITileContext>& context, const Ref<TileData>& tile, int32_t variationIndex)
    {
        ForwardTarget()->PrepareTileData(context, tile, variationIndex);
    }

    void ProxyBrush::CreateTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile)
    {
        ForwardTarget()->CreateTileObject(context, tile);
    }

    void ProxyBrush::ApplyObjectTransforms(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Brush>& transformBrush)
    {
        ForwardTarget()->ApplyObjectTransforms(context, tile, PassedTransformBrush(transformBrush));
    }

    bool ProxyBrush::CalculateManualOffset(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Transform>& existingTransform,
        Vector3& positionOffset, Quaternion& rotationOffset, Vector3& scaleFactor, const Ref<Brush>& transformBrush)
    {
        // The three offset references go straight through, so the caller reads what the target
        // wrote into them together with the target's result.
        return ForwardTarget()->CalculateManualOffset(context, tile, existingTransform, positionOffset, rotationOffset, scaleFactor,
            PassedTransformBrush(transformBrush));
    }

    void ProxyBrush::PostProcessTileObject(const Ref<ITileContext>& context, const Ref<TileData>& tile)
    {
        ForwardTarget()->PostProcessTileObject(context, tile);
        // The order matters: the proxy's own step must see the materials and layer the target has
        // already put on the object, so that the proxy has the last word.
        Brush::PostProcessTileObject(context, tile);
    }

    int32_t ProxyBrush::CountVariations(int32_t orientationMask) { return ForwardTarget()->CountVariations(orientationMask); }

    int32_t ProxyBrush::PickRandomVariation(int32_t orientationMask) { return ForwardTarget()->PickRandomVariation(orientationMask); }

    Ref<Material> ProxyBrush::GetNthMaterial(int32_t index)
    {
        Ref<Brush> forward = ForwardTarget();
        return forward.IsNull() ? Ref<Material>() : forward->GetNthMaterial(index);
    }

    void ProxyBrush::DrawPreview(const Ref<ITileContext>& context, const Ref<TileData>& tile, const Ref<Material>& previewMaterial,
        const Ref<Brush>& transformBrush)
    {
        ForwardTarget()->DrawPreview(context, tile, previewMaterial, PassedTransformBrush(transformBrush));
    }

    void ProxyBrush::RevertToTarget()
    {
        if (target.IsNull())
            return;
        overrideLayer = false;
        overrideTag = false;
        overrideTransforms = false;
        // The stored tileFlags value is kept but no longer read, since get_TileFlags forwards from
        // now on.
        overrideFlags = false;
        isStatic = target->isStatic;
        hideFromPreview = target->hideFromPreview;
        scaleMode = target->scaleMode;
        customScale = target->customScale;
        applyPrefabTransform = target->applyPrefabTransform;
        group = target->group;
        CopyCoalescingFromTarget();
        showInPalette = target->showInPalette;
        category = target->category;
    }

    void ProxyBrush::CopyCoalescingFromTarget()
    {
        coalescing = CoalesceMode::Own;
        coalescingWithRotated = false;
        Ref<HashSet<int32_t>> groups = get_CoalescingGroups();
        // Emptied in place before the target is looked at, so old groups vanish even if the target
        // has no coalescing settings. With {1} here and {6} in the target the result is {6}, not
        // {1, 6}.
        groups->Clear();
        Ref<CoalescingSettings> settings = As<CoalescingSettings>(target);
        if (settings.IsNull())
            return;
        coalescing = settings->get_Coalesce();
        Ref<HashSet<int32_t>> targetGroups = settings->get_CoalescingGroups();
        int32_t cursor = 0;
        int32_t number = 0;
        // The numbers are copied one by one, so the two brushes keep separate sets and later
        // changes to one do not reach the other.
        while (!targetGroups.IsNull() && targetGroups->Advance(cursor, number))
            groups->Add(number);
        coalescingWithRotated = settings->get_CoalesceWithRotated();
        // Reached only for a target with coalescing settings; otherwise the proxy keeps its former
        // border setting.
        coalescingWithBorder = settings->get_CoalesceWithBorder();
    }

    Ref<String> ProxyBrush::get_DisplayText() { return String::NewFromUTF8(KitTexts::kProxyBrushText); }

    // Only the coalescing data is handled after loading. The target is not checked here, which
    // leaves loaded loops to ForwardTarget.
    void ProxyBrush::OnAfterDeserialize() { CoalescingStorage::AfterLoad(coalescing, legacyCoalescingGroup, coalescingGroups); }

    void ProxyBrush::OnBeforeSerialize() { CoalescingStorage::BeforeSave(coalescing, coalescingGroupSet, coalescingGroups); }
}
