/*
 * Turns particles into quads of four world-space vertices each. The fill builds one context for
 * the whole batch, lets a function chosen by render mode work out each particle's corners, and
 * passes them to a common writer that adds normal, colour and texture coordinates. All modes share
 * one corner order, which the writer's texture coordinates rely on. Sorting is a separate pass
 * over the particle array and affects the drawing order only when it runs before the fill.
 */
#include "Runtime/ParticleSystem/Legacy/LegacyParticleQuads.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Compared with squared lengths, so the length it stands for is about 0.0032.
    constexpr float kStretchThreshold = 1e-5f;

    struct QuadContext
    {
        // Held by reference: the settings must outlive the context, which lives for one fill call.
        const LegacyParticleDrawSettings& settings;
        Matrix4x4f particleToView;  // P
        Matrix4x4f viewToWorld;     // V⁻¹
        Vector3f right;
        Vector3f up;
        Vector3f normal;
        int64_t frameCount;
    };

    // The largest size allowed at view depth z, linear in z: with sizeB 0.5 and sizeA −0.1, a
    // particle at z = −10 may be 0.5 + 1 = 1.5 across.
    float SizeLimit(const LegacyParticleDrawSettings& s, float z) { return s.sizeB + s.sizeA * z; }

    // The view-space depth of a world point: the third row of V only.
    float ViewDepth(const Matrix4x4f& v, const Vector3f& w)
    {
        return v.Get(2, 0) * w.x + v.Get(2, 1) * w.y + v.Get(2, 2) * w.z + v.Get(2, 3);
    }

    void WriteQuad(const QuadContext& c, const LegacyParticle& p, const Vector3f corners[4], LegacyParticleVertex* out)
    {
        Vector2f uv[4] = { Vector2f(0.0f, 1.0f), Vector2f(1.0f, 1.0f), Vector2f(1.0f, 0.0f), Vector2f(0.0f, 0.0f) };
        if (c.frameCount > 1)
        {
            // The energy share runs from 1 at birth down to 0 at death, so the animation plays
            // forward as the particle ages.
            const int64_t frame = ParticleTextureFrame(c.settings.totalFrames, c.frameCount, p.energy / p.startEnergy);
            const Rectf r = TextureFrameRect(frame, c.settings.xTile, c.settings.yTile);
            uv[0] = Vector2f(r.x, r.y + r.height);
            uv[1] = Vector2f(r.x + r.width, r.y + r.height);
            uv[2] = Vector2f(r.x + r.width, r.y);
            uv[3] = Vector2f(r.x, r.y);
        }
        for (int i = 0; i < 4; ++i)
            out[i] = LegacyParticleVertex{ corners[i], c.normal, p.color, uv[i] };
    }

    void BillboardCorners(const QuadContext& c, const LegacyParticle& p, Vector3f corners[4])
    {
        const LegacyParticleDrawSettings& s = c.settings;
        const Vector3f w = s.emitterToWorld.MultiplyPoint3(p.position);
        const float h = std::min(SizeLimit(s, ViewDepth(s.worldToCamera, w)), p.size) * 0.5f;
        Vector3f right = c.right;
        Vector3f up = c.up;
        if (p.rotation != 0.0f)
        {
            const float cr = std::cos(p.rotation);
            const float sr = std::sin(p.rotation);
            // Both axes turn together, so the texture turns with the quad. At a quarter turn right
            // becomes −up and up becomes right, which moves the top left corner to the top right:
            // clockwise on screen.
            right = c.right * cr - c.up * sr;
            up = c.right * sr + c.up * cr;
        }
        corners[0] = w - right * h + up * h;
        corners[1] = w + right * h + up * h;
        corners[2] = w + right * h - up * h;
        corners[3] = w - right * h - up * h;
    }

    void FlatCorners(const QuadContext& c, const LegacyParticle& p, Vector3f corners[4])
    {
        const LegacyParticleDrawSettings& s = c.settings;
        const Matrix4x4f& m = s.emitterToWorld;
        const Vector3f w = m.MultiplyPoint3(p.position);
        Vector3f a;
        Vector3f b;
        if (s.mode == kParticleHorizontal)
        {
            a = m.GetAxisX();
            b = m.GetAxisZ();
        }
        else
        {
            b = m.GetAxisY();
            // The camera's forward vector goes through the emitter's matrix, so it is expected in
            // the emitter's space.
            const Vector3f cross = Cross(b, m.MultiplyVector3(s.cameraForward));
            const float length = Magnitude(cross);
            // Looking straight along the Y axis leaves no sideways direction; a zero axis then
            // folds the quad into a line instead of dividing by almost nothing.
            a = length < 1e-5f ? Vector3f() : cross / length;
        }
        // A flat quad can lean along the view, so the limit is taken at the centre's depth less
        // the quad's reach, about 1.41 for size 2.
        const float h = std::min(SizeLimit(s, ViewDepth(s.worldToCamera, w) - p.size * kLegacyHalfDiagonal), p.size) * 0.5f;
        if (p.rotation == 0.0f)
        {
            corners[0] = w - a * h + b * h;
            corners[1] = w + a * h + b * h;
            corners[2] = w + a * h - b * h;
            corners[3] = w - a * h - b * h;
            return;
        }
        const float cr = std::cos(p.rotation);
        const float sr = std::sin(p.rotation);
        const Vector3f u = (a * cr + b * sr) * h;
        const Vector3f v = (b * cr - a * sr) * h;
        corners[0] = w + u;
        corners[1] = w + v;
        corners[2] = w - u;
        corners[3] = w - v;
    }

    // Stores the velocity, less a share of the camera's, in v and returns the k for which v * k is
    // velocityScale × speed + size × lengthScale long. At speed 4, size 1, velocityScale 0.5 and
    // lengthScale 2, k is 0.5 + 2 / 4 = 1 and the length 4. A particle almost at rest gets 0,
    // which also avoids dividing by zero.
    float StretchFactor(const LegacyParticleDrawSettings& s, const LegacyParticle& p, Vector3f& v)
    {
        v = p.velocity - s.cameraVelocity * s.cameraVelocityScale;
        const float squared = SqrMagnitude(v);
        return squared > kStretchThreshold ? s.velocityScale + p.size * s.lengthScale / std::sqrt(squared) : 0.0f;
    }

    void StretchedCorners(const QuadContext& c, const LegacyParticle& p, Vector3f corners[4])
    {
        const LegacyParticleDrawSettings& s = c.settings;
        Vector3f v;
        const float k = StretchFactor(s, p, v);
        const Vector3f tail = c.particleToView.MultiplyPoint3(p.position);
        const Vector3f head = c.particleToView.MultiplyPoint3(p.position + v * k);
        float dx = head.x - tail.x;
        float dy = head.y - tail.y;
        // At rest, or moving straight along the view, the streak has no direction on screen. The x
        // axis stands in, so the division below has a length to work with.
        if (dx * dx + dy * dy < kStretchThreshold)
        {
            dx = 1.0f;
            dy = 0.0f;
        }
        const float h = std::min(SizeLimit(s, head.z), p.size) * 0.5f;
        const float scale = h / std::sqrt(dx * dx + dy * dy);
        // The streak's screen direction turned by a quarter and scaled to h: for (3, 4) and h = 1
        // it is (−0.8, 0.6).
        const Vector3f n(-dy * scale, dx * scale, 0.0f);
        const Vector3f view[4] = { tail + n, head + n, head - n, tail - n };
        for (int i = 0; i < 4; ++i)
            corners[i] = c.viewToWorld.MultiplyPoint3(view[i]);
    }

    // Keeps the sign: 0.005 becomes 0.01 and −0.005 becomes −0.01.
    float AwayFromZero(float x) { return std::fabs(x) < 0.01f ? std::copysign(0.01f, x) : x; }

    void StretchedAcrossViewCorners(const QuadContext& c, const LegacyParticle& p, Vector3f corners[4])
    {
        const LegacyParticleDrawSettings& s = c.settings;
        Vector3f v;
        const float k = StretchFactor(s, p, v);
        const Vector3f front = c.particleToView.MultiplyPoint3(p.position);
        // Here the streak trails behind the particle; the other stretched mode extends it ahead.
        const Vector3f tail = c.particleToView.MultiplyPoint3(p.position - v * k);
        const float h = std::min(SizeLimit(s, tail.z), p.size) * 0.5f;
        const Vector3f u(AwayFromZero(front.x), AwayFromZero(front.y), AwayFromZero(front.z));
        // The eye is the origin of view space, so u points from it to the particle, and the cross
        // product is perpendicular to both that line and the streak.
        const Vector3f across = Cross(u, front - tail);
        const float length = std::sqrt(across.x * across.x + across.y * across.y);
        // Without a stretch, front and tail coincide and the cross product is zero; the quad then
        // shrinks to a point.
        const Vector3f n = length > 0.0f ? Vector3f(across.x / length * h, across.y / length * h, 0.0f) : Vector3f();
        const Vector3f view[4] = { front + n, tail + n, tail - n, front - n };
        for (int i = 0; i < 4; ++i)
            corners[i] = c.viewToWorld.MultiplyPoint3(view[i]);
    }
}

int64_t TextureFrameCount(int32_t xTile, int32_t yTile)
{
    // Tile counts below 1 count as 1, and the product is taken in 64 bits so that two large counts
    // cannot overflow.
    return static_cast<int64_t>(std::max(xTile, 1)) * static_cast<int64_t>(std::max(yTile, 1));
}

Rectf TextureFrameRect(int64_t index, int32_t xTile, int32_t yTile)
{
    const float columns = static_cast<float>(std::max(xTile, 1));
    const float rows = static_cast<float>(std::max(yTile, 1));
    const int64_t across = std::max(xTile, 1);
    const float column = static_cast<float>(index % across);
    const float row = static_cast<float>(index / across);
    // Frames run left to right from the top row, while v grows upwards. In a 4 × 2 sheet frame 5
    // is column 1, row 1: x = 0.25, y = 1 − 0.5 − 0.5 = 0, width 0.25, height 0.5.
    return Rectf(column / columns, 1.0f - 1.0f / rows - row / rows, 1.0f / columns, 1.0f / rows);
}

int64_t ParticleTextureFrame(float totalFrames, int64_t frameCount, float f)
{
    const float share = f < 0.0f ? 1.0f : 1.0f - std::min(f, 1.0f);
    const double frame = std::floor(static_cast<double>(totalFrames) * share);
    // Beyond 2^62 frames the index is no longer exact in any form.
    const int64_t whole = static_cast<int64_t>(std::clamp(frame, 0.0, 4.6e18));
    // More total frames than the sheet holds repeat it: 8 frames with a quarter of life left give
    // floor(8 × 0.75) = 6, which in a sheet of 4 is frame 2.
    return frameCount > 0 ? whole % frameCount : 0;
}

void SortParticlesByDepth(LegacyParticle* particles, size_t count, const Matrix4x4f& particleToView)
{
    const Vector3f column(particleToView.Get(0, 2), particleToView.Get(1, 2), particleToView.Get(2, 2));
    // Reorders the caller's array in place. The sort is not stable, so particles with equal keys
    // may change places.
    std::sort(particles, particles + count,
        [&column](const LegacyParticle& a, const LegacyParticle& b) { return Dot(a.position, column) < Dot(b.position, column); });
}

// The output must have room for count × 4 vertices; particle i fills the four from i × 4 on.
void FillLegacyParticleQuads(const LegacyParticleDrawSettings& settings, const LegacyParticle* particles, size_t count, LegacyParticleVertex* out)
{
    QuadContext c{ settings, Matrix4x4f(), Matrix4x4f(), Vector3f(), Vector3f(), Vector3f(), TextureFrameCount(settings.xTile, settings.yTile) };
    MultiplyMatrices4x4(settings.worldToCamera, settings.emitterToWorld, c.particleToView);
    // A camera matrix without an inverse falls back to identity, so the axes and the way back from
    // view space stay defined.
    if (!InvertMatrix4x4(settings.worldToCamera, c.viewToWorld))
        c.viewToWorld = Matrix4x4f::identity;
    // The axes of the inverse are the camera's own axes in world space, which is what turns
    // billboards towards the viewer.
    c.right = c.viewToWorld.GetAxisX();
    c.up = c.viewToWorld.GetAxisY();
    c.normal = c.viewToWorld.GetAxisZ();
    for (size_t i = 0; i < count; ++i)
    {
        const LegacyParticle& p = particles[i];
        Vector3f corners[4];
        switch (settings.mode)
        {
        case kParticleStretched:
            StretchedCorners(c, p, corners);
            break;
        case kParticleStretchedAcrossView:
            StretchedAcrossViewCorners(c, p, corners);
            break;
        case kParticleHorizontal:
        case kParticleVertical:
            FlatCorners(c, p, corners);
            break;
        // A mode value outside the listed ones is drawn as a billboard too.
        default:
            BillboardCorners(c, p, corners);
            break;
        }
        WriteQuad(c, p, corners, out + i * 4);
    }
}
