#pragma once
// ShapeModule: where new particles start and in which direction they leave:
// inside or on a sphere, hemisphere, cone, box, circle or line. The initial
// module puts every new particle at the emitter with a unit start direction;
// Start then offsets it onto the shape and turns its direction, before the
// system multiplies the direction by the start speed. Every placement draw
// comes from the module's own generator, reseeded with the system.
#include <cstddef>
#include <cstdint>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Geometry/AABB.h"
#include "Runtime/Core/Math/Color.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Objects/BaseClasses/PPtr.h"
#include "Runtime/ParticleSystem/Curves/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModule.h"
#include "Runtime/ParticleSystem/Modules/ShapeMeshReferences.h"

class Mesh;
class MeshRenderer;
class SkinnedMeshRenderer;
class ParticleStorage;
class ParticleSystemMainSettings;
struct PlaybackState;

// A radius or an arc and how positions along it are chosen: 0 random,
// 1 loop, 2 ping-pong, 3 (and any other value) evenly over the emitted batch.
struct MultiModeParameter
{
    float value = 0.0f;
    int32_t mode = 0;
    // 0..1: positions snap to multiples of value × spread; 0 does not snap.
    float spread = 0.0f;
    // Phase advance per second of loop and ping-pong: length units for the
    // radius, turns for the arc.
    MinMaxCurve speed;

    // The value, mode 0, no spread, the constant speed 1.
    void Reset(float v);

    static const char* GetTypeString() { return "MultiModeParameter"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

enum ShapeType : int32_t
{
    kShapeSphere = 0,
    kShapeSphereShell = 1,
    kShapeHemisphere = 2,
    kShapeHemisphereShell = 3,
    kShapeCone = 4,
    kShapeBox = 5,
    kShapeMesh = 6,
    kShapeConeShell = 7,
    kShapeConeVolume = 8,
    kShapeConeVolumeShell = 9,
    kShapeCircle = 10,
    kShapeCircleEdge = 11,
    kShapeSingleSidedEdge = 12,
    kShapeMeshRenderer = 13,
    kShapeSkinnedMeshRenderer = 14,
    kShapeBoxShell = 15,
    kShapeBoxEdge = 16,
    kShapeTypeCount = 17
};

// How the particles of one emission spread over the step: new particle k
// has lived clamp(fractionPerParticle × (indexOffset + k), 0, 1) of it.
struct EmissionTiming
{
    float fractionPerParticle = 0.0f;
    float indexOffset = 0.0f;
};

class ShapeModule : public ParticleSystemModule
{
public:
    // Every generator lane seeded with 0, then Reset.
    ShapeModule();

    // Enabled cone of angle 25, radius 1, arc 360, length 5, unit box, mesh
    // colours on; the three references, the generator and the mesh tables
    // are kept.
    void Reset();
    void CheckConsistency();
    // The generator from the system's seed (lanes seed + 367 k), phases 0.
    void Seed(uint32_t randomSeed);
    // Advances the radius and arc phases by their speeds over step seconds.
    void Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, float step);
    // Places particles [first, Count()) that the initial module has just
    // started. emitFrame's upper 3 × 3 turns offsets and directions;
    // emitCount is the number emitted by this call (even spread).
    void Start(ParticleStorage& particles, const EmissionTiming& timing, const Matrix4x4f& emitFrame, const Vector3f& shapeScale, size_t first,
        bool setAxisOfRotation, size_t emitCount);
    // Grows the box [lo, hi] by the shape scaled per axis and by the start
    // travel: nearDistance and farDistance are the smallest and largest
    // start speeds times the longest lifetime.
    void EstimateBounds(Vector3f& lo, Vector3f& hi, const Vector3f& scale, float nearDistance, float farDistance) const;

    // Offsets and directions of one group of four particles from index
    // group on: the directions normalised and blended towards a random
    // (randomAmount) and the outward direction, the offsets scaled and
    // turned by frame into the positions, the start speeds kept along the
    // new directions, and the 3D rotations and rotation axes set from them.
    struct GroupPlacement
    {
        float px[4], py[4], pz[4];
        float dx[4], dy[4], dz[4];
    };
    void ApplyPlacement(const Matrix4x4f& frame, const Vector3f& shapeScale, ParticleStorage& particles, size_t group, size_t lanes,
        GroupPlacement& placement, float randomAmount, bool setAxisOfRotation);

    // Mesh shapes (types 6, 13, 14). The mesh source resolved after a load
    // and whenever it moves on: the mesh, its bounds, the user-list link
    // and the triangle table; the owner is the particle system.
    void AwakeAfterLoad(Tarvo::Component& owner);
    void UpdateMeshSource(Tarvo::Component& owner);
    // The used submeshes' triangles with their areas, largest first; a
    // submesh whose indices leave the buffer or that is not a triangle list
    // or strip gives the mesh up, and a triangle naming a vertex outside
    // the mesh is dropped.
    void BuildTriangleTable();
    // One colour per used submesh from the renderer's materials ("_Color",
    // else "_TintColor", else white), while mesh colours are used.
    void UpdateMaterialColors();
    // Before an update job: a reference on the mesh's vertex data (and for
    // type 14 the renderer's pose) for the job to read; ReleaseMeshData
    // after it.
    void AcquireMeshData(Tarvo::Component& owner, const Matrix4x4f& worldToLocal);
    void ReleaseMeshData();
    // The mesh is being destroyed: the next preparation resolves again.
    void ClearMesh();
    // Leaves the mesh's user list (the system is going away).
    void DetachFromMesh();
    bool IsMeshShape() const { return type == kShapeMesh || type == kShapeMeshRenderer || type == kShapeSkinnedMeshRenderer; }

    static const char* GetTypeString() { return "ShapeModule"; }
    // Version 4; the safe reader upgrades versions 2 and 3.
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    int32_t type = kShapeCone;
    MultiModeParameter radius;
    float angle = 25.0f;
    float length = 5.0f;
    float boxX = 1.0f, boxY = 1.0f, boxZ = 1.0f;
    MultiModeParameter arc;
    // Mesh shapes: 0 vertex, 1 edge, 2 triangle surface.
    int32_t placementMode = 0;
    PPtr<Mesh> m_Mesh;
    PPtr<MeshRenderer> m_MeshRenderer;
    PPtr<SkinnedMeshRenderer> m_SkinnedMeshRenderer;
    int32_t m_MeshMaterialIndex = 0;
    float m_MeshNormalOffset = 0.0f;
    float m_MeshScale = 1.0f;
    float randomDirectionAmount = 0.0f;
    float sphericalDirectionAmount = 0.0f;
    bool alignToDirection = false;
    bool m_UseMeshMaterialIndex = false;
    bool m_UseMeshColors = true;
    Rand4 random = Rand4WithEveryLaneSeeded(0);
    // Not wrapped: the kernels wrap them. Arc phases are in turns.
    float radiusPhase = 0.0f, previousRadiusPhase = 0.0f;
    float arcPhase = 0.0f, previousArcPhase = 0.0f;

    // The mesh source: the resolved mesh's instance ID (0 for none), its
    // local bounds, the triangle table and one colour per used submesh.
    int32_t mesh = 0;
    AABB meshBounds;
    dynamic_array<MeshTriangle> triangles;
    float totalTriangleArea = 0.0f;
    dynamic_array<ColorRGBA32> materialColors;
    ShapeMeshReferences references;

private:
    void StartFromMesh(ParticleStorage& particles, const Matrix4x4f& emitFrame, const Vector3f& shapeScale, size_t first, bool setAxisOfRotation);
    bool MeshSourceMovedOn() const;
};
