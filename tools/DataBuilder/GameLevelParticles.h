#pragma once
// The pooled effects' particles: a one-shot burst of orange sparks that fade
// out, drawn with a soft disc on the built-in sprite shader. The pool reuses
// the effects, so their animators never destroy them.
#include <cstdint>
#include <functional>
#include <vector>
#include "Runtime/Core/Math/Color.h"

class Mesh;
class Object;
class SampleObjects;
struct ScriptedLevel;

// Sparks of a hit, and the bigger burst of a death.
enum : int32_t
{
    kGameHitSparkCount = 12,
    kGameDeathSparkCount = 30,
    kGameSparkTextureSide = 16,
    // The goal's embers: a second's emission and their seed.
    kGameEmbersRate = 20,
    kGameEmbersSeed = 4021,
    // The spawn point's crystals: their seed and the gem's vertices.
    kGameCrystalsSeed = 977,
    kGameMuzzleFlashSeed = 313,
    kGameGemVertexCount = 12
};
constexpr float kGameEmbersLifetime = 1.5f;
// The circle round the goal they are born on.
constexpr float kGameEmbersRadius = 0.4f;
extern const char kGameEmbersName[];
extern const char kGameCrystalsName[];
extern const char kGameMuzzleFlashName[];

// The sparks' first colour key: what a frame shows just after an impact.
extern const ColorRGBA32 kGameSparkColor;
// The embers' and the crystals' start colours.
extern const ColorRGBA32 kGameEmberColor;
extern const ColorRGBA32 kGameCrystalColor;

// A hexagonal gem of 12 vertices facing the camera (a front and a back
// hexagon), every texture coordinate at the centre of the particle
// texture, where it is opaque.
Mesh* MakeGemMesh(SampleObjects& objects);

// White, its alpha falling from the centre to 0 at the edge.
std::vector<ColorRGBA32> DrawSoftDisc(int32_t side);

// Each effect object gets an emitter of the count, an animator and a
// renderer drawing with the material; the goal gets its embers, drawn with
// the same material, the spawn point its crystals, copies of the gem mesh,
// and the player's centre muzzle its flash.
void AddGameParticleEffects(ScriptedLevel& level, int32_t materialInstanceID, int32_t gemMeshInstanceID);
