/*
 * Marks particles as lit when they are emitted and turns the marked ones into light nodes that the
 * culling can collect. The light bits in the particle storage link the two halves:
 * StartNewParticles writes them and Update reads them. PrepareLightSource has to run before
 * Update, since it takes the reference to the template's record that Update, AcquireNode and
 * AddVisibleLights read. Nodes move between an active and a free list, and a node's reference
 * count decides whether it may be written again.
 */
#include "Runtime/ParticleSystem/Modules/LightsModule.h"

#include <algorithm>
#include <cmath>
#include "Runtime/Core/Containers/BitArray.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Lighting/Culling/LightCulling.h"
#include "Runtime/Lighting/Lights/Light.h"
#include "Runtime/ParticleSystem/Geometry/ParticleVertexStreams.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemMainSettings.h"
#include "Runtime/ParticleSystem/Modules/ParticleSystemModules.h"
#include "Runtime/ParticleSystem/ParticleSystemState.h"
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"
#include "Runtime/Serialization/Transfer/TransferInstantiation.h"

namespace
{
    // Range and intensity use different offsets on the same particle seed, so their random values
    // differ from each other yet stay the same for a particle from update to update.
    constexpr uint32_t kLightRangeRandomOffset = 0xAAA0982Au;
    constexpr uint32_t kLightIntensityRandomOffset = 0x5B5B290Au;
    // Lights dimmer or shorter than this light nothing and are not culled.
    constexpr float kMinVisibleLight = 1e-6f;

    void RepairLightCurve(MinMaxCurve& curve)
    {
        // The negated test also turns NaN into 0.
        if (!(curve.scalar > 0.0f))
            curve.scalar = 0.0f;
        // Runs after the scalar is repaired, so that the forms are built from the curve in its
        // final state.
        curve.twoSegmentFormsValid = curve.BuildTwoSegmentForms() ? 1 : 0;
    }

    float LightReach(const SharedLightData& light)
    {
        // Area lights keep their reach in a field of their own; every other type uses m_Range.
        return light.m_Type == kLightTypeArea ? light.areaRange : light.m_Range;
    }

    void MoveAll(ParticleLightList& from, ParticleLightList& to)
    {
        while (!from.empty())
            to.TakeBackOf(from);
    }

    void ReleaseAll(ParticleLightList& list)
    {
        // Relies on Release taking the node off the list: back() is read again on each pass until
        // it gives null.
        while (ParticleLightNode* node = list.back())
            ParticleLightNode::Release(node);
    }

    // The node's world transform: a point light is placed only, any other
    // type also looks along the particle's motion (+x at rest).
    void PlaceLightNode(ParticleLightNode& node, const Matrix4x4f& toWorld, const ParticleExportRecord& record, bool point)
    {
        const Vector3f position = toWorld.MultiplyPoint3(record.position);
        if (point)
        {
            // The inverse of a pure translation is the negated translation, so no general inverse
            // is needed.
            node.localToWorld.SetTranslate(position);
            node.worldToLocal.SetTranslate(-position);
            return;
        }
        const Vector3f motion = record.velocity + record.animatedVelocity;
        const float length = Magnitude(motion);
        // Below the length limit the division is skipped and +x stands in. Either vector then goes
        // through toWorld, so with local simulation +x means the system's own x axis.
        const Vector3f direction = toWorld.MultiplyVector3(length > 1e-5f ? motion / length : Vector3f(1, 0, 0));
        Quaternionf rotation;
        // A direction along y leaves the rotation about it open when y is also the up vector, so
        // the second try uses x as up. A particle moving with (0, 3, 0) is such a case.
        if (!LookRotationToQuaternion(direction, Vector3f(0, 1, 0), rotation))
            LookRotationToQuaternion(direction, Vector3f(1, 0, 0), rotation);
        node.localToWorld.SetTranslationRotation(position, rotation);
        node.worldToLocal.SetTRInverse(position, rotation);
    }

    // What a node takes from the template on every update; the rest keeps
    // the values of the light it was first copied from.
    void CopyTemplateSettings(ParticleLightNode& node, const SharedLightData& light)
    {
        // Colour, intensity and m_Range are absent here because Update computes them for each
        // particle.
        node.m_Type = light.m_Type;
        node.m_CullingMask = light.m_CullingMask;
        node.m_SpotAngle = light.m_SpotAngle;
        node.m_Cookie = light.m_Cookie;
        node.cookieValue = light.cookieValue;
        node.hasCookie = light.hasCookie;
        node.m_DrawHalo = light.m_DrawHalo;
        node.m_ColorTemperature = light.m_ColorTemperature;
        node.m_Shadows = light.m_Shadows;
    }
}

// The pointer, the template ID and the two lists take their default values. Copying the pointer
// would make two modules release one reference, so a copy builds no lights until its own
// PrepareLightSource call.
LightsModule::LightsModule(const LightsModule& other)
    : ParticleSystemModule(other)
    , ratio(other.ratio)
    , randomDistribution(other.randomDistribution)
    , light(other.light)
    , color(other.color)
    , range(other.range)
    , intensity(other.intensity)
    , rangeCurve(other.rangeCurve)
    , intensityCurve(other.intensityCurve)
    , maxLights(other.maxLights)
    , random(other.random)
    , ratioAccumulator(other.ratioAccumulator)
{
}

void LightsModule::Reset()
{
    m_Enabled = false;
    ratio = 0.0f;
    randomDistribution = color = range = intensity = true;
    rangeCurve.Reset(MinMaxCurve::ModeConstant, 1.0f);
    intensityCurve.Reset(MinMaxCurve::ModeConstant, 1.0f);
    maxLights = 20;
    ratioAccumulator = 0.0f;
    // The pointer is cleared along with the release, so that Cleanup or a later PrepareLightSource
    // can't give the same reference back twice.
    ReleaseSharedLightData(m_LightData);
    m_LightData = nullptr;
    m_LightID = 0;
    ReturnLightsToPool();
}

void LightsModule::CheckConsistency()
{
    // The comparison is false for NaN, which therefore becomes 0 like a negative ratio; 1.5
    // becomes 1.
    ratio = ratio >= 0.0f ? std::min(ratio, 1.0f) : 0.0f;
    RepairLightCurve(rangeCurve);
    RepairLightCurve(intensityCurve);
    maxLights = std::max(maxLights, 0);
}

void LightsModule::Seed(uint32_t randomSeed)
{
    random.SetSeed(randomSeed);
    // A leftover share would shift the pattern of the carried distribution, and the same seed
    // would no longer repeat the same choice.
    ratioAccumulator = 0.0f;
}

void LightsModule::StartNewParticles(ParticleStorage& p, size_t first, size_t newCount)
{
    if (!p.hasLightFlags)
        return;
    uint32_t* bits = p.lightFlags.data();
    for (size_t i = first, count = p.Count(); i < count; ++i)
    {
        // Slots past the new particles neither draw nor add to the share, so padding leaves the
        // sequence alone. A random draw lies in 0..1 with both ends included: ratio 1 lights every
        // new particle, while ratio 0 is kept out beforehand because a draw of 0 would pass the
        // test.
        bool lit = false;
        if (i - first >= newCount)
            lit = false;
        else if (!randomDistribution)
        {
            // The share carries over between emissions, so a ratio of 0.25
            // lights exactly every fourth particle.
            ratioAccumulator += ratio;
            // Taking off 1 instead of zeroing keeps the remainder: with ratio 0.4 the third
            // particle brings the sum to about 1.2, is lit and leaves about 0.2.
            lit = ratioAccumulator >= 1.0f;
            if (lit)
                ratioAccumulator -= 1.0f;
        }
        else if (ratio != 0.0f)
            lit = ratio >= float(random.Get() & 0x7FFFFFu) * 1.1920930e-07f;
        // Clearing matters as much as setting, since the slot's bit may still be set from before.
        if (lit)
            SetBit(bits, i);
        else
            ClearBit(bits, i);
    }
}

void LightsModule::PrepareLightSource(bool rendersMeshes)
{
    ReleaseSharedLightData(m_LightData);
    m_LightData = nullptr;
    m_RendersMeshes = rendersMeshes;
    const Light* source = static_cast<const Light*>(ResolveReference(light));
    if (source == nullptr)
        return;
    m_LightData = source->AcquireLightData();
    // Only the ID is compared. A changed setting on the same light sweeps nothing, because Update
    // copies the settings to the nodes anyway.
    if (source->GetInstanceID() != m_LightID)
    {
        ReturnLightsToPool();
        m_LightID = source->GetInstanceID();
    }
}

ParticleLightNode* LightsModule::AcquireNode()
{
    // A node some culling pass or render job still holds keeps its values
    // until they let it go.
    for (ParticleLightNode& node : m_FreeLights)
        if (node.GetRefCount() == 1)
            return &node;
    // Reads the template's record, so the caller must have checked that there is one.
    return ParticleLightNode::Create(*m_LightData);
}

void LightsModule::Update(const ParticleSystemMainSettings& settings, const PlaybackState& state, const ParticleStorage& p, ParticleSystemModules& modules)
{
    // Comes before the early return, so a lost template leaves no lights from the previous update
    // active.
    ReturnLightsToPool();
    if (m_LightData == nullptr || !p.hasLightFlags)
        return;
    const SharedLightData& source = *m_LightData;
    const bool point = source.m_Type == kLightTypePoint;
    // With world simulation the stored positions are already in world space.
    const Matrix4x4f& toWorld = settings.moveWithTransform == kParticleSimulationWorld ? Matrix4x4f::identity : state.localToWorld;
    const Vector3f& scale = state.particleScale;
    // The cube root of the volume gives one factor for an uneven scale: (2, 4, 1) gives 2. The
    // absolute value handles mirrored axes, and the floor keeps a flattened system's factor above
    // 0.
    const float scaleFactor = std::max(std::cbrt(std::fabs(scale.x * scale.y * scale.z)), 1e-5f);
    const uint32_t* bits = p.lightFlags.data();
    for (size_t i = 0, count = p.Count(); i < count; ++i)
    {
        if (!IsBitSet(bits, i))
            continue;
        ParticleLightNode* node = AcquireNode();
        // Without memory the remaining lit particles get no light; the nodes finished so far stay
        // active.
        if (node == nullptr)
            return;
        // A reused node is still linked in the free list at this point. Moving it here keeps the
        // next AcquireNode from finding it again, and adding at the front leaves the lowest
        // particle index at the back.
        m_ActiveLights.push_front(*node);
        ParticleExportRecord record;
        p.ExportParticles(i, 1, &record);
        PlaceLightNode(*node, toWorld, record, point);
        // The share of life already spent: a lifetime of 5 with 2 left gives 0.6. A zero lifetime
        // gives 0 instead of a division by zero.
        const float t = record.startLifetime != 0.0f ? (record.startLifetime - record.remainingLifetime) / record.startLifetime : 0.0f;
        const float r = rangeCurve.Evaluate(t, ParticleRandom(record.randomSeed, kLightRangeRandomOffset));
        const float k = intensityCurve.Evaluate(t, ParticleRandom(record.randomSeed, kLightIntensityRandomOffset));

        ColorRGBA32 particleColor = record.color;
        // Needed for intensity alone too, since the colour modules can change the alpha that
        // scales it.
        if (color || intensity)
        {
            if (modules.color.GetEnabled())
                modules.color.EvaluateParticle(record, particleColor);
            if (modules.colorBySpeed.GetEnabled())
                modules.colorBySpeed.EvaluateParticle(record, particleColor);
        }
        node->m_Color = color ? ColorRGBAf(particleColor.r / 255.0f, particleColor.g / 255.0f, particleColor.b / 255.0f, particleColor.a / 255.0f)
                              : source.m_Color;
        // A curve value of 0.5, a template intensity of 2 and an alpha of 128 give about 0.5.
        node->m_Intensity = k * source.m_Intensity * (intensity ? particleColor.a / 255.0f : 1.0f);

        float base = LightReach(source);
        if (range)
        {
            float sizes[3] = { record.size.x, record.size.y, record.size.z };
            if (modules.size.GetEnabled())
                modules.size.EvaluateParticle(record, p.has3DSize, sizes);
            if (modules.sizeBySpeed.GetEnabled())
                modules.sizeBySpeed.EvaluateSingle(record.velocity, record.animatedVelocity, record.randomSeed, p.has3DSize, sizes);
            float s = sizes[0];
            if (p.has3DSize)
            {
                s = sizes[0] * sizes[1];
                // Brings several sizes back to one length: a billboard of 4 by 1 counts as 2, and
                // a mesh of 2 by 4 by 1 also as 2.
                s = m_RendersMeshes ? std::cbrt(s * sizes[2]) : std::sqrt(s);
            }
            base *= s;
        }
        // For example a scale factor of 2, a curve value of 0.5, a reach of 10 and a size of 2
        // give a range of 20.
        node->m_Range = scaleFactor * r * base;
        CopyTemplateSettings(*node, source);
    }
}

void LightsModule::AddVisibleLights(const LightCullingCameraData& camera, const LightCullingContext& context, dynamic_array<CameraLight>& lights,
    int32_t& count, int32_t lightType)
{
    // The type and the culling mask are the same for all nodes of a template, so one test on its
    // record settles them for the whole system.
    if (m_LightData == nullptr || m_LightData->m_Type != lightType || !LightContributes(*m_LightData, context.cullingMask))
        return;
    if (maxLights <= 0)
        return;
    int32_t added = 0;
    // The walk goes oldest first, which is particle order; the list ends in
    // its old order.
    ParticleLightList::RemovalSafeIterator node(m_ActiveLights);
    while (node.Next())
    {
        if (LightReach(*node) < kMinVisibleLight || node->m_Intensity < kMinVisibleLight)
            continue;
        PrecalculateLightData(*node);
        Rectf rects[2];
        uint8_t mask = 0;
        ComputeLightScreenRects(context, *node, rects, mask);
        // An unseen light is skipped before it is counted, so it takes no place within maxLights.
        if (mask == 0)
            continue;
        const Vector3f position = node->localToWorld.GetPosition();
        CameraLight record;
        InitLocalCameraLight(camera, context, Vector4f(position.x, position.y, position.z, LightReach(*node)), rects, context.stereo, true, *node, record,
            1.0f);
        lights.push_back(record);
        // count is the caller's running total, while added counts this call alone and is what the
        // limit applies to.
        ++count;
        if (++added == maxLights)
            return;
    }
}

void LightsModule::ReturnLightsToPool()
{
    MoveAll(m_ActiveLights, m_FreeLights);
}

void LightsModule::Cleanup()
{
    // The destructor calls this as well, so the pointer must be null after an earlier explicit
    // call.
    ReleaseSharedLightData(m_LightData);
    m_LightData = nullptr;
    ReleaseAll(m_ActiveLights);
    ReleaseAll(m_FreeLights);
}

template<class TransferFunction>
void LightsModule::Transfer(TransferFunction& transfer)
{
    TransferEnabled(transfer);
    transfer.Transfer(ratio, "ratio");
    transfer.Transfer(light, "light");
    transfer.Transfer(randomDistribution, "randomDistribution");
    transfer.Transfer(color, "color");
    transfer.Transfer(range, "range");
    transfer.Transfer(intensity, "intensity");
    // Closes the run of one-byte flags, so the curves start at an aligned position. The order of
    // these calls is the stored order and must stay as it is.
    transfer.Align();
    transfer.Transfer(rangeCurve, "rangeCurve");
    transfer.Transfer(intensityCurve, "intensityCurve");
    transfer.Transfer(maxLights, "maxLights");
}

INSTANTIATE_TEMPLATE_TRANSFER(LightsModule)
