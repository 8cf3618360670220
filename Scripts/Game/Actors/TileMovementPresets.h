#pragma once
// "TarvoGame.TileMovementPresets": switches the motor's settings by the cell
// value of the tile under the object. Each entry names a tile value and a
// preset; a value no entry lists applies entry 0, and an entry without a
// preset applies the default settings. A change of tile applies its entry
// once.
#include <cstdint>
#include "Platform/ScriptRuntime/Corlib/Collections/Dictionary.h"
#include "Platform/ScriptRuntime/ScriptArray.h"
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class MovementMotor;
    class MovementPreset;

    class TileMovementPresets : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(TileMovementPresets, TarvoEngine::MonoBehaviour, "TileMovementPresets", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        struct Entry
        {
            TARVO_STRUCT_NAMED(Entry, "Entry", "", KitTexts::kGameImage)
            int32_t tileValue = 0;
            Ref<MovementPreset> PresetAsset;
        };

        void Ctor();
        void Awake();
        void Update();
        // The editor's reset: one entry {0, none}.
        void Reset();
        void ApplyEntry(int32_t index);

        Ref<Array<Entry>> entries;
        Ref<MovementMotor> motor;
        Ref<Dictionary<int32_t, int32_t>> lookup;
        int32_t lastTileValue = -1;
    };
}
