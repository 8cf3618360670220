#pragma once
// Periodic movers of props and actors, each stepping its angle by its speed
// x the frame time after placing its object: a circle in the X-Z plane, a
// sway along x or z, a bob along y that keeps other motion, and two figure
// paths. The drawing ones draw speed and amplitude (both bounds included)
// at Start. SidekickLeash pulls a sidekick back towards the player.
#include <cstdint>
#include "Scripts/Engine/EngineObject.h"
#include "Scripts/Engine/Math/Vector3.h"
#include "Scripts/Game/GameTexts.h"
#include "Scripts/Kits/KitTexts.h"

namespace TarvoGame
{
    class CircleMover : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(CircleMover, TarvoEngine::MonoBehaviour, "CircleMover", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();
        void Update();

        float speed = 2.0f;
        float radius = 2.0f;
        TarvoEngine::Vector3 origin;
        float angle = 0.0f;
    };

    // The settings and drawn values of SwayX, SwayZ and BobY.
    class SwayMover : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SwayMover, TarvoEngine::MonoBehaviour, "SwayMover", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float minSpeed = 2.0f;
        float maxSpeed = 3.0f;
        float minAmplitude = 3.0f;
        float maxAmplitude = 4.0f;
        float speed = 2.0f;
        float amplitude = 2.0f;
        TarvoEngine::Vector3 origin;
        float angle = 0.0f;

    protected:
        // Places the object at origin + the offset of the current angle's
        // sine, then advances the angle.
        void Sway(TarvoEngine::Vector3 axis);
    };

    class SwayX : public SwayMover
    {
        TARVO_CLASS_NAMED(SwayX, SwayMover, "SwayX", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };

    class SwayZ : public SwayMover
    {
        TARVO_CLASS_NAMED(SwayZ, SwayMover, "SwayZ", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };

    // Replaces last frame's displacement by this frame's, so motion added
    // by other code stays.
    class BobY : public SwayMover
    {
        TARVO_CLASS_NAMED(BobY, SwayMover, "BobY", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        TarvoEngine::Vector3 offset;
    };

    // The settings and drawn values of the two figure movers; the vertical
    // speed is drawn but does not enter the motion.
    class FigureMoverBase : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(FigureMoverBase, TarvoEngine::MonoBehaviour, "FigureMoverBase", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Start();

        float xScale = 1.0f;
        float minSpeed = 2.0f;
        float maxSpeed = 3.0f;
        float minAmplitude = 3.0f;
        float maxAmplitude = 4.0f;
        float minVerticalSpeed = 2.0f;
        float maxVerticalSpeed = 3.0f;
        float minVerticalAmplitude = 3.0f;
        float maxVerticalAmplitude = 4.0f;
        float verticalFrequency = 10.0f;
        float speed = 2.0f;
        float amplitude = 2.0f;
        float verticalSpeed = 0.0f;
        float verticalAmplitude = 0.0f;
        TarvoEngine::Vector3 origin;
        float angle = 0.0f;

    protected:
        // Places the object on the figure with the depth, then advances.
        void Trace(float depth);
    };

    class FigureMover : public FigureMoverBase
    {
        TARVO_CLASS_NAMED(FigureMover, FigureMoverBase, "FigureMover", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float depthOffset = 0.1f;
    };

    class OrbitFigureMover : public FigureMoverBase
    {
        TARVO_CLASS_NAMED(OrbitFigureMover, FigureMoverBase, "OrbitFigureMover", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();
    };

    // Strictly beyond maxDistance from the player, an active (not waiting)
    // sidekick jumps to (player + own position) / divisor.
    class SidekickLeash : public TarvoEngine::MonoBehaviour
    {
        TARVO_CLASS_NAMED(SidekickLeash, TarvoEngine::MonoBehaviour, "SidekickLeash", GameTexts::kGameNamespace, KitTexts::kGameImage)
    public:
        void Update();

        float maxDistance = 10.0f;
        float divisor = 1.9f;
    };
}
