#pragma once
// The pooled effects' particles: a one-shot burst of orange sparks that fade
// out, drawn with a soft disc on the built-in sprite shader. The pool reuses
// the effects, so their animators never destroy them. And the particle
// systems of the level: the goal's embers and sparkle, the muzzle flash.
#include <cstdint>
#include <functional>
#include <vector>
#include "Runtime/Core/Math/Color.h"

class Mesh;
class Object;
class SampleObjects;
class ScriptedLevelContents;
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
    // At least this many already live in the first frame: a prewarmed
    // lifetime of 3 s at two a second makes six.
    kGameCrystalsPrewarmed = 5,
    kGameMuzzleFlashSeed = 313,
    kGameGemVertexCount = 12
};
constexpr float kGameEmbersLifetime = 1.5f;
// The share of their life over which they fade in; from then on they show
// their start colour.
constexpr float kGameEmbersKindling = 0.25f;
// Their sheet: 2 × 2 tiles of this side, soft discs of these shares of a
// tile, row by row.
enum : int32_t { kGameEmberTileSide = 16 };
extern const float kGameEmberDiscShares[4];
// The circle round the goal they are born on.
constexpr float kGameEmbersRadius = 0.4f;
// Each ember's short trail: its points live this share of the ember's life,
// and it is this wide at the ember, narrowing to nothing.
constexpr float kGameEmberTrailLifetime = 0.2f;
constexpr float kGameEmberTrailWidth = 0.1f;
extern const char kGameEmbersName[];
extern const char kGameCrystalsName[];
extern const char kGameMuzzleFlashName[];
// The goal's sparkle: stars from a 2 × 2 sheet, tinted towards cyan the
// faster they fly, killed as they leave the goal's collider.
extern const char kGameSparkleName[];
enum : int32_t
{
    kGameSparkleTileSide = 16,
    kGameSparkleSeed = 5113,
    kGameSparkleRate = 8
};
constexpr float kGameSparkleLifetime = 1.2f;
// The player's bullets' streak: a child system whose particles leave
// trails of this lifetime (a share of their own) and width.
extern const char kGameBulletTrailName[];
enum : int32_t
{
    kGameBulletTrailSeed = 6007
};
constexpr float kGameBulletTrailLifetime = 0.4f;
constexpr float kGameBulletTrailWidth = 0.1f;
// The embers' death sub-emitter: each dying ember throws a burst of this
// many sparks, living between these times.
extern const char kGameEmberSparksName[];
enum : int32_t
{
    kGameEmberSparksSeed = 4027,
    kGameEmberSparksMin = 2,
    kGameEmberSparksMax = 3
};
constexpr float kGameEmberSparksLifetimes[2] = { 0.2f, 0.4f };
// The muzzle flash's death sub-emitter: each dying flash particle throws a
// burst of this many sparks.
extern const char kGameFlashSparksName[];
enum : int32_t
{
    kGameFlashSparksSeed = 6011,
    kGameFlashSparksMin = 2,
    kGameFlashSparksMax = 3,
    kGameFlashMaxLights = 4
};
// The flash's particle lights: the share of its particles lit and the
// template's intensity and range.
extern const char kGameFlashLightName[];
constexpr float kGameFlashLightRatio = 0.25f;
constexpr float kGameFlashLightIntensity = 2.0f;
constexpr float kGameFlashLightRange = 3.0f;
// The four stars' colours, row by row through the sheet.
extern const ColorRGBA32 kGameSparkleStarColors[4];

// The level exit's puffs: a pooled one-shot system the loop object at the
// goal spawns from the effects pool every kGamePuffInterval seconds.
extern const char kGamePuffName[];
extern const char kGamePuffLoopName[];
enum : int32_t
{
    kGamePuffCount = 6,
    kGamePuffSeed = 2731
};
constexpr float kGamePuffInterval = 2.0f;
constexpr float kGamePuffLifetime = 0.8f;

// The player's hits' sparks: a looping spray in the impact's explosion
// that stops emitting after kGameImpactSparksSeconds, its object removed
// once its last spark has died, well before its explosion goes.
extern const char kGameImpactSparksName[];
enum : int32_t
{
    kGameImpactSparksSeed = 6029,
    kGameImpactSparksRate = 60
};
constexpr float kGameImpactSparksSeconds = 0.2f;
constexpr float kGameImpactSparksLifetimes[2] = { 0.1f, 0.25f };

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
// A white stripe along the texture, opaque over its middle half across and
// fading to clear at its two edges: the trails' ribbon.
std::vector<ColorRGBA32> DrawTrailStripe(int32_t side);
// The embers' sheet: four such discs, one a tile, every centre opaque.
std::vector<ColorRGBA32> DrawEmberSheet(int32_t tileSide);
// A sheet of 2 × 2 tiles of the side, each a star of its own shape (4, 5,
// 6 and 8 points) in its colour on a clear ground.
std::vector<ColorRGBA32> DrawStarSheet(int32_t tileSide);

// The particle materials' and the gem's instance IDs (0 for none).
struct GameParticleMaterials
{
    int32_t spark = 0;
    int32_t star = 0;
    int32_t ember = 0;
    int32_t trail = 0;
    int32_t gemMesh = 0;
    // The embers' pulse controller.
    int32_t embersPulse = 0;
};

// Each effect object gets an emitter of the count, an animator and a
// renderer drawing with the spark material; the goal gets its embers (drawn
// with the ember sheet, their trails with the trail stripe, their rate
// pulsed by an Animator playing the pulse controller) and its sparkle (drawn with the star sheet), the
// spawn point its crystals, copies of the gem mesh, the player's centre
// muzzle its flash and the player's bullet its streak (both drawn with the
// spark material, the streak's trails with the trail stripe), the flash its sparks (a child system, the death
// sub-emitter) and its light template (an inactive child point light). The
// puff is a prefab the effects pool holds (drawn with the spark material);
// its loop object stands at the goal; the impact explosion holds its
// sparks. The level's fill bounds the sparkle by the goal, links the sparks
// and the light to the flash and sets when the impact's sparks stop.
void AddGameParticleEffects(ScriptedLevel& level, const GameParticleMaterials& materials);
// The puff loop's pool, prefab and interval; false when an object is missing.
bool FillGamePuffLoop(const ScriptedLevelContents& contents);
