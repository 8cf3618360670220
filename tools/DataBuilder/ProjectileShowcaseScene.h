#pragma once
// The scene "ProjectileShowcase", where projectiles are tried out: the
// launcher with three projectile prefabs and its panel, a floor and a back
// wall the projectiles burst on, and an updraft before the wall. A click
// fires the selected projectile towards the point it hits; the panel's
// buttons step through them. Their effects are the scene scripts': rings
// of shards made at once or one after another, blinking puffs, a cluster of
// smoke that goes once its puffs have, an explosion; a conveyor, and an
// object under the remove tag that the scene clears at its start. A cube
// takes the active device's button colour and turns with it, and a pair
// turns with the sticks of a keyboard-and-mouse device attached at the
// input kit's set-up; a banner goes after a random delay. Tools and tests
// only.
#include "tools/DataBuilder/ScriptedData.h"

extern const char* const kShowcaseProjectileNames[3];
extern const char kShowcaseShardName[];
// An object under the remove tag, gone once the scene starts.
extern const char kShowcaseClutterName[];
// A banner taken away 0.5 to 1 s after the start.
extern const char kShowcaseBannerName[];

ScriptedLevel ProjectileShowcaseScene();
