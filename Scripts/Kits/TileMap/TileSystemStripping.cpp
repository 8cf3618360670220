// Stripping: the option word with its presets and implications (members of
// the tile system), and the passes that remove editing data.
#include "Scripts/Kits/TileMap/TileSystemStripping.h"
#include <iterator>
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Resources/Resources.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/KitPlayMode.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Chunk.h"
#include "Scripts/Kits/TileMap/PloppedObject.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"

namespace TileMapKit
{
    using TarvoEngine::Component;
    using TarvoEngine::GameObject;
    using TarvoEngine::Object;
    using TarvoEngine::Transform;

    namespace
    {
        // With this combine method ApplyStripping leaves the chunk objects standing even when the
        // option to strip them is set; the other options still apply.
        constexpr int32_t kCombineMethodKeepsChunks = 1;
        // What switching each option on brings, bit 0 first.
        constexpr int32_t kOptionBrings[9] = { 0xF, 0xE, 0xC, 0x8, 0x90, 0x20, 0x6E, 0x80, 0x100 };

        bool HasOption(int32_t options, int32_t bit) { return (options & (1 << bit)) != 0; }

        void LogNotCustom(TileSystem& system)
        {
            TarvoEngine::Debug::LogErrorWithContext(String::NewFromUTF8(KitTexts::kStrippingNotCustom), RefTo(&system));
        }

        // Only a Transform, and Chunk components when chunks is set.
        bool HoldsNothing(const Ref<GameObject>& object, bool chunks)
        {
            if (object->get_transform()->get_childCount() != 0)
                return false;
            Ref<Array<Ref<Component>>> components = object->GetComponents<Component>();
            for (int32_t i = 0; i < components->GetLength(); ++i)
            {
                Ref<Component> component = components->Get(i);
                // The Transform must be let through, or no object would ever count as empty. Tile
                // records play no part in this test; it goes by children and components alone.
                if (!Is<Transform>(component) && !(chunks && Is<Chunk>(component)))
                    return false;
            }
            return true;
        }

        // Children before their parent.
        void DestroyEmptyObjects(const Ref<Transform>& node)
        {
            // The loop runs backwards because a child destroyed at once shifts the later ones
            // down. Going into children first lets a parent whose last child has just gone count
            // as empty itself.
            for (int32_t i = node->get_childCount() - 1; i >= 0; --i)
                DestroyEmptyObjects(node->GetChild(i));
            if (HoldsNothing(node->get_gameObject(), false))
                TileKitMath::DestroyPlayAware(node->get_gameObject());
        }

        // Tile objects outlive their chunks: they move up to the system before the chunk object,
        // which would take its children with it, is destroyed.
        void StripChunks(TileSystem& system)
        {
            if (!system.chunks.IsNull())
            {
                Ref<Transform> own = system.get_transform();
                for (int32_t i = 0; i < system.chunks->GetLength(); ++i)
                {
                    Ref<Chunk> chunk = system.LiveChunkAt(i);
                    if (chunk.IsNull())
                        continue;
                    Ref<Transform> chunkTransform = chunk->get_transform();
                    // Child 0 is taken each time because moving it away brings the next one into
                    // its place, until the count reaches 0.
                    while (chunkTransform->get_childCount() > 0)
                        chunkTransform->GetChild(0)->SetParent(own, true);
                    chunk->tiles = nullptr;
                    TileKitMath::DestroyPlayAware(chunk->get_gameObject());
                }
                system.chunks = nullptr;
            }
            // This is cleared even when there was no chunk array to begin with.
            system.isInitialized = false;
        }

        void StripPlopInstances(TileSystem& system, bool destroy)
        {
            if (destroy)
            {
                // The component itself is passed on, not its game object, so the plopped object
                // stays and loses only its link to the system.
                Ref<Array<Ref<PloppedObject>>> under = system.GetComponentsInChildren<PloppedObject>(true);
                for (int32_t i = 0; i < under->GetLength(); ++i)
                    TileKitMath::DestroyPlayAware(under->Get(i));
            }
            // The second search goes by owner and so reaches plopped objects placed outside the
            // system's hierarchy. Those removed by the first loop can turn up again, and the
            // liveness test below skips them once they are gone.
            Ref<Array<Ref<PloppedObject>>> all = TarvoEngine::Resources::FindObjectsOfTypeAll<PloppedObject>();
            for (int32_t i = 0; i < all->GetLength(); ++i)
            {
                Ref<PloppedObject> plopped = all->Get(i);
                if (!Object::op_Implicit(plopped) || plopped->owner.GetObject() != &system)
                    continue;
                if (destroy)
                    TileKitMath::DestroyPlayAware(plopped);
                else
                    plopped->brush = nullptr;
            }
        }
    }

    int32_t TileSystem::GetPresetOptions(int32_t preset)
    {
        // An unlisted preset strips nothing. Preset 2, 0xA8, has bits 3, 5 and 7: brush references
        // go, but the records stay, because bits 0 to 2 are clear.
        switch (preset)
        {
            case 0: return 0x1AF;
            case 1: return 0x1AE;
            case 2: return 0xA8;
            case 3: return 0xA0;
            case 4: return 0xFFFF;
            default: return 0;
        }
    }

    // The order of the tests matters, since each can set a bit that a later one reads. From 0x40
    // the word grows to 0x42 with the chunk map, 0x46 with tile data, 0x4E with brush references
    // and 0x6E with empty chunks. Tested the other way round, the chain would stop early.
    int32_t TileSystem::ApplyImplications(int32_t options)
    {
        if (HasOption(options, TileSystemStripping::kStripSystemComponent) || HasOption(options, TileSystemStripping::kStripChunks))
            options |= 1 << TileSystemStripping::kStripChunkMap;
        if (HasOption(options, TileSystemStripping::kStripChunkMap))
            options |= 1 << TileSystemStripping::kStripTileData;
        if (HasOption(options, TileSystemStripping::kStripTileData))
            options |= 1 << TileSystemStripping::kStripBrushReferences;
        if (HasOption(options, TileSystemStripping::kStripChunks))
            options |= 1 << TileSystemStripping::kStripEmptyChunks;
        if (HasOption(options, TileSystemStripping::kStripEmptyObjects))
            options |= 1 << TileSystemStripping::kStripCombinedEmpty;
        return options;
    }

    int32_t TileSystem::get_StrippingOptions() const
    {
        // Under any other preset the stored word is ignored but not erased.
        return strippingPreset == kCustomStrippingPreset ? strippingOptions : GetPresetOptions(strippingPreset);
    }

    void TileSystem::set_StrippingOptions(int32_t value)
    {
        if (strippingPreset != kCustomStrippingPreset)
        {
            LogNotCustom(*this);
            return;
        }
        strippingOptions = ApplyImplications(value);
    }

    void TileSystem::set_StrippingPreset(int32_t value)
    {
        // The word in force must be read before the preset changes; afterwards the getter would
        // return the old stored word. Going from preset 2 to custom thus starts with 0xA8.
        if (value == kCustomStrippingPreset)
            strippingOptions = get_StrippingOptions();
        strippingPreset = value;
    }

    void TileSystem::SetStrippingOption(int32_t bit, bool value)
    {
        if (strippingPreset != kCustomStrippingPreset)
        {
            LogNotCustom(*this);
            return;
        }
        // An index outside the table is ignored without a message, which also keeps the shift
        // below within range.
        if (bit < 0 || bit >= static_cast<int32_t>(std::size(kOptionBrings)))
            return;
        // Switching on brings the implied options along, but switching off clears one bit and
        // leaves the rest: bit 0 on gives 0xF, and off again gives 0xE.
        strippingOptions = value ? strippingOptions | kOptionBrings[bit] : strippingOptions & ~(1 << bit);
    }

    // The order of the passes matters. Chunks go first, so that their tile objects hang on the
    // system when the later passes walk it. Plopped components go before the search for empty
    // objects, because an object may hold nothing else, and empty objects go before empty chunks,
    // because they may be a chunk's last children. Tile data comes last, as it can destroy the
    // system component that the other passes use.
    void TileSystemStripping::ApplyStripping(const Ref<TileSystem>& system)
    {
        const int32_t options = system->get_StrippingOptions();
        if (HasOption(options, kStripChunks) && system->combineMethod != kCombineMethodKeepsChunks)
            StripChunks(*system);
        // Destroying the plopped components makes clearing their brushes pointless, so the
        // stronger option wins.
        if (HasOption(options, kStripPlopInstances))
            StripPlopInstances(*system, true);
        else if (HasOption(options, kStripBrushReferences))
            StripPlopInstances(*system, false);
        if (HasOption(options, kStripEmptyObjects))
        {
            Ref<Transform> own = system->get_transform();
            // The walk starts at the children, so the system's own object is never a candidate. A
            // chunk's object survives it too, since its Chunk component counts as content here.
            for (int32_t i = own->get_childCount() - 1; i >= 0; --i)
                DestroyEmptyObjects(own->GetChild(i));
        }
        // After StripChunks the array is null and there is nothing left to look at.
        if (HasOption(options, kStripEmptyChunks) && !system->chunks.IsNull())
        {
            for (int32_t i = 0; i < system->chunks->GetLength(); ++i)
                if (Ref<Chunk> chunk = system->LiveChunkAt(i); !chunk.IsNull() && HoldsNothing(chunk->get_gameObject(), true))
                    TileKitMath::DestroyPlayAware(chunk->get_gameObject());
        }
        StripTileData(system);
    }

    void TileSystemStripping::StripTileData(const Ref<TileSystem>& system)
    {
        const int32_t options = system->get_StrippingOptions();
        if (!system->chunks.IsNull())
        {
            // Mask 0x7 covers bits 0 to 2: removing the system component, the chunk map or the
            // tile data each makes the records useless. Preset 2 gives 0xA8 & 0x7 = 0, so its
            // records stay and lose just their brushes.
            const bool dropRecords = (options & 0x7) != 0;
            for (int32_t i = 0; i < system->chunks->GetLength(); ++i)
            {
                Ref<Chunk> chunk = system->LiveChunkAt(i);
                if (chunk.IsNull())
                    continue;
                if (dropRecords)
                {
                    chunk->tiles = nullptr;
                    // The Chunk component goes while its game object stays, and with it the tile
                    // objects below.
                    TileKitMath::DestroyPlayAware(chunk);
                }
                else if (HasOption(options, kStripBrushReferences) && !chunk->tiles.IsNull())
                {
                    // Empty slots are null and are skipped.
                    for (int32_t t = 0; t < chunk->tiles->GetLength(); ++t)
                        if (Ref<TileData> tile = chunk->tiles->Get(t))
                            tile->brush = nullptr;
                }
            }
            if (dropRecords)
                system->isInitialized = false;
            if (HasOption(options, kStripChunkMap))
            {
                system->chunks = nullptr;
                system->isInitialized = false;
            }
        }
        // The flag is cleared even when there are no chunks, so that a pending request is not
        // carried out again.
        system->runtimeStrippingPending = false;
        // This has to be the last step, because the lines above still write to the system.
        if (HasOption(options, kStripSystemComponent))
            TileKitMath::DestroyPlayAware(system);
    }
}
