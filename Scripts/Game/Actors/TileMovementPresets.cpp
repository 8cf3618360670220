/*
 * Turns a table of tile values into motor settings. Awake indexes the entries by tile value,
 * Update reads the cell under the object each frame, and ApplyEntry copies the chosen settings
 * into the motor. Awake has to run before Update, as it supplies the motor and the index.
 */
#include "Scripts/Game/Actors/TileMovementPresets.h"

#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Actors/MovementMotor.h"
#include "Scripts/Game/Actors/MovementPreset.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"

namespace TarvoGame
{
    using namespace TarvoEngine;

    void TileMovementPresets::Ctor()
    {
        entries = Array<Entry>::New(0);
        lookup = New<Dictionary<int32_t, int32_t>>();
    }

    void TileMovementPresets::Awake()
    {
        motor = GetComponent<MovementMotor>();
        // Built aside: a repeated value leaves the lookup empty.
        Ref<Dictionary<int32_t, int32_t>> built = New<Dictionary<int32_t, int32_t>>();
        for (int32_t i = 0; i < entries->GetLength(); ++i)
        {
            const int32_t value = (*entries)[i].tileValue;
            if (built->ContainsKey(value))
            {
                Debug::LogError(Strings::Format(String::NewFromUTF8(GameTexts::kRepeatedTileValueLogFormat), value));
                return;
            }
            built->Add(value, i);
        }
        // Assigned only after the full loop; after the early return above, tile values find no
        // match and get entry 0.
        lookup = built;
    }

    void TileMovementPresets::Update()
    {
        const int32_t tileValue = TilePathService::CellValueAtStatic(get_transform()->get_position());
        // Equal neighbouring tiles cause no new write to the motor.
        if (tileValue == lastTileValue)
            return;
        lastTileValue = tileValue;
        int32_t index = 0;
        // Set again on a miss, so the fallback does not rest on what TryGetValue leaves in index.
        if (!lookup->TryGetValue(tileValue, index))
            index = 0;
        ApplyEntry(index);
    }

    void TileMovementPresets::Reset()
    {
        entries = Array<Entry>::New(1);
    }

    void TileMovementPresets::ApplyEntry(int32_t index)
    {
        const Entry entry = (*entries)[index];
        const MovementSettings settings = entry.PresetAsset ? entry.PresetAsset->settings : MovementSettings::get_Default();
        // The maximum speed goes through a setter; the other values are plain field writes.
        motor->SetMaxSpeed(settings.maxSpeed);
        motor->acceleration = settings.acceleration;
        motor->deceleration = settings.deceleration;
        motor->useAcceleration = settings.useAcceleration;
        motor->useDeceleration = settings.useDeceleration;
    }
}
