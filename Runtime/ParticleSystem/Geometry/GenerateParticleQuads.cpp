/*
 * Builds one quad per particle slot and writes it as vertex bytes. GenerateParticleQuads computes
 * the scaled axes once, GenerateForMode picks a corner function for the render mode, and
 * GenerateAll runs it for each slot: world centre, half sizes, corners, texture coordinates, then
 * the standard or the custom writer. A Quad carries the results between these steps. Mode,
 * alignment and pivot handling are template arguments chosen before the loop, so they are not
 * decided again per particle. With custom streams the records must be filled before the loop,
 * because the writer patches and copies them.
 */
#include "Runtime/ParticleSystem/Geometry/GenerateParticleQuads.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include "Runtime/ParticleSystem/Storage/ParticleStorage.h"

// The per-particle helpers run inside one loop per instance: inlined, the
// compiler keeps the quad in registers instead of passing it through memory.
#define PARTICLE_QUAD_INLINE inline __attribute__((always_inline))

namespace
{
    // Compared with squared lengths, so vectors shorter than about 0.0032 count as having no
    // direction.
    constexpr float kDegenerate = 1e-5f;
    constexpr float kQuarterTurnHalf = 0.7853982f;
    // Random offsets of the two flips.
    constexpr uint32_t kFlipUOffset = 693089735u;
    constexpr uint32_t kFlipVOffset = 13945730u;
    // Corner signs along the quad's right and up axes.
    const float kCornerX[4] = { -1.0f, 1.0f, 1.0f, -1.0f };
    // Corners run top left, top right, bottom right, bottom left. The plain texture coordinates,
    // the flip masks and the index pattern all rely on this order.
    const float kCornerY[4] = { 1.0f, 1.0f, -1.0f, -1.0f };

    // The writers copy this as 8 raw bytes, so it must stay two packed floats.
    struct Vector2
    {
        float u, v;
    };

    // The unit vector, or zero for a vector too short to have a direction.
    PARTICLE_QUAD_INLINE Vector3f Unit(const Vector3f& v)
    {
        const float squared = Dot(v, v);
        return squared > kDegenerate ? v * (1.0f / std::sqrt(squared)) : Vector3f();
    }

    // One quad before it is written.
    struct Quad
    {
        Vector3f corner[4];
        // The directions whose bend the normals take: corners 0 and 1,
        // negated for 2 and 3.
        Vector3f d0, d1;
        Vector2 uv[4];
        // The rectangle of the following sheet frame; only the custom writer emits it.
        Vector2 uv2[4];
    };

    // Three column vectors; Apply is the matrix product without a translation.
    struct Frame
    {
        Vector3f x, y, z;
        Vector3f Apply(const Vector3f& v) const { return x * v.x + y * v.y + z * v.z; }
    };

    // The shared part of one call: the storage, the arrays and the scaled
    // axes (the emitter scale multiplies rows x, y, z by scale x, z, y).
    struct QuadInputs
    {
        // These are references, so the job, the storage and the arrays must outlive the call.
        const ParticleGeometryJob& job;
        const ParticleStorage& p;
        const ParticleRenderArrays& a;
        Frame axes;
        size_t count;
    };

    Frame ScaledAxes(const ParticleGeometryJob& job)
    {
        const Matrix4x4f* source = &job.cameraToWorld;
        Matrix4x4f identity = Matrix4x4f::identity;
        // Only the Billboard mode looks at the alignment here; the others keep the camera's axes.
        // A facing billboard also starts from them, but BillboardCorners replaces them for each
        // particle.
        if (job.settings.renderMode == ParticleSystemRenderMode::Billboard)
        {
            if (job.settings.renderAlignment == ParticleRenderAlignment::AlignWorld)
                source = &identity;
            else if (job.settings.renderAlignment == ParticleRenderAlignment::AlignLocal)
                source = &job.systemRotation;
        }
        const Vector3f rowScale(job.emitterScale.x, job.emitterScale.z, job.emitterScale.y);
        auto column = [&](int j) {
            return Vector3f(source->Get(0, j) * rowScale.x, source->Get(1, j) * rowScale.y, source->Get(2, j) * rowScale.z);
        };
        return Frame{ column(0), column(1), column(2) };
    }

    // The quad's half sizes after the screen-size limits, keeping the
    // aspect; a particle at the end of its life gets none.
    PARTICLE_QUAD_INLINE void HalfSizes(const QuadInputs& in, size_t i, float& hx, float& hy)
    {
        const ParticleGeometryJob& job = in.job;
        const float depth = job.depthRow[0] * in.p.positionX[i] + job.depthRow[1] * in.p.positionY[i] + job.depthRow[2] * in.p.positionZ[i] + job.depthRow[3];
        // Both limits are linear in the particle's depth, which depthRow yields straight from the
        // simulation-space position.
        const float minWorld = job.minSizeConst + job.minSizePerDepth * depth;
        const float maxWorld = job.maxSizeConst + job.maxSizePerDepth * depth;
        const float sx = in.a.sizeX[i], sy = in.a.sizeY[i];
        // The floor keeps the division below defined for a particle of size zero, whose half sizes
        // then stay zero.
        const float largest = std::max(std::max(sx, sy), 1e-6f);
        // A negative lower limit collapses the quad, while a negative upper limit just switches
        // that limit off. For a 2 by 1 particle with limits 0 and 1, h goes from 1 to 0.5, factor
        // is 0.25, and the half sizes become 0.5 and 0.25.
        float h = minWorld >= 0.0f ? std::max(largest, minWorld) * 0.5f : 0.0f;
        if (maxWorld >= 0.0f)
            h = std::min(h, maxWorld * 0.5f);
        const float factor = h / largest;
        hx = sx * factor;
        hy = sy * factor;
        // Written as a negated test so that a NaN age hides the particle too.
        if (!(in.p.agePercent[i] < 100.0f))
            hx = hy = 0.0f;
    }

    // The order of the three turns matters. With tx and ty zero the result equals the right and up
    // combination that BillboardCorners uses without 3D rotation.
    Vector3f Rotate3D(const Vector3f& v, float tx, float ty, float tz)
    {
        // Rz(−tz), then Rx(−tx), then Ry(−ty).
        const float cz = std::cos(tz), sz = std::sin(tz);
        const Vector3f a(cz * v.x + sz * v.y, -sz * v.x + cz * v.y, v.z);
        const float cx = std::cos(tx), sx = std::sin(tx);
        const Vector3f b(a.x, cx * a.y + sx * a.z, -sx * a.y + cx * a.z);
        const float cy = std::cos(ty), sy = std::sin(ty);
        return Vector3f(cy * b.x - sy * b.z, b.y, sy * b.x + cy * b.z);
    }

    // Still in simulation space; the callers transform it to view or world space.
    Vector3f TotalVelocity(const ParticleStorage& p, size_t i)
    {
        return Vector3f(p.velocityX[i] + p.animatedVelocityX[i], p.velocityY[i] + p.animatedVelocityY[i], p.velocityZ[i] + p.animatedVelocityZ[i]);
    }

    // Facing builds a frame per particle that looks along the line from the camera to the centre.
    // Rotation3D turns each corner offset by three angles, where the plain path only rotates the
    // right and up axes once.
    template<bool General, bool Rotation3D, bool Facing>
    PARTICLE_QUAD_INLINE void BillboardCorners(const QuadInputs& in, size_t i, const Vector3f& centre, float hx, float hy, Quad& q)
    {
        Frame axes = in.axes;
        if constexpr (Facing)
        {
            // A particle at the camera's position has no viewing direction, so a fixed axis stands
            // in and Normalize never sees a vector near zero.
            const Vector3f n = SqrMagnitude(centre - in.job.cameraToWorld.GetPosition()) > kDegenerate ? Normalize(centre - in.job.cameraToWorld.GetPosition())
                                                                                                        : Vector3f(0.0f, 0.0f, 1.0f);
            const Vector3f side = Cross(in.job.cameraToWorld.GetAxisY(), n);
            // The cross product vanishes when the camera's up axis is parallel to n, hence the
            // second fallback.
            const Vector3f r = SqrMagnitude(side) > kDegenerate ? Normalize(side) : Vector3f(1.0f, 0.0f, 0.0f);
            axes = Frame{ r, Cross(n, r), n };
        }
        // Facing reads the pivot even without General, so a pivot too small to select General
        // still applies there.
        const Vector3f pivot = General || Facing ? in.job.settings.pivot : Vector3f();
        const float sx = in.a.sizeX[i], sy = in.a.sizeY[i];
        const float tz = in.p.rotationZ[i];
        const float c = std::cos(tz), s = std::sin(tz);
        const Vector3f right = axes.x * c - axes.y * s, up = axes.x * s + axes.y * c;
        Vector3f offsets[4];
        for (int k = 0; k < 4; ++k)
        {
            // The pivot scales with the particle's own size, not with the limited half sizes, so
            // the screen-size limits do not change the pivot's shift. Its z component uses the x
            // size.
            const Vector3f ok(pivot.x * sx + kCornerX[k] * hx, pivot.y * sy + kCornerY[k] * hy, pivot.z * sx);
            if constexpr (Rotation3D)
                offsets[k] = axes.Apply(Rotate3D(ok, in.p.rotationX[i], in.p.rotationY[i], tz));
            else
                offsets[k] = right * ok.x + up * ok.y + axes.z * ok.z;
            q.corner[k] = centre + offsets[k];
        }
        // The directions come from the offsets, pivot included, so a pivot also changes how the
        // normals bend.
        q.d0 = Unit(offsets[0]);
        q.d1 = Unit(offsets[1]);
    }

    // Corners 2 and 3 mirror 0 and 1 through the base point, so two half diagonals describe the
    // whole quad. The plane directions pass through the scaled axes like the other offsets.
    template<bool General, bool Vertical>
    void PlaneCorners(const QuadInputs& in, size_t i, const Vector3f& centre, float hx, float hy, Quad& q)
    {
        const ParticleGeometryJob& job = in.job;
        const float t = in.p.rotationZ[i];
        const float c = std::cos(t + kQuarterTurnHalf), s = std::sin(t + kQuarterTurnHalf);
        const Vector3f k1 = in.axes.Apply(job.planeRight * (hx * c) + job.planeUp * (hy * s));
        const Vector3f k2 = in.axes.Apply(job.planeUp * (hy * c) - job.planeRight * (hx * s));
        Vector3f w;
        if constexpr (General)
        {
            const Vector3f& pivot = job.settings.pivot;
            const float sx = in.a.sizeX[i], sy = in.a.sizeY[i];
            const Vector3f pp(pivot.x * sx, pivot.y * sy, pivot.z * sx);
            const float ct = std::cos(t), st = std::sin(t);
            // The pivot turns with the particle. At t = 0 the vertical mode leaves it as (x, y,
            // z), while the horizontal one swaps it to (x, z, y).
            w = in.axes.Apply(Vertical ? Vector3f(pp.x * ct + pp.y * st, pp.y * ct - pp.x * st, pp.z) : Vector3f(pp.x, pp.z * ct - pp.y * st, pp.y * ct + pp.z * st));
        }
        const Vector3f base = centre + w;
        q.corner[0] = base + k1;
        q.corner[1] = base + k2;
        q.corner[2] = base - k1;
        q.corner[3] = base - k2;
        q.d0 = Unit(k1);
        q.d1 = Unit(k2);
    }

    // Works in view space: the quad runs from a head at the particle to a tail behind it along the
    // velocity, and is widened sideways. Only hx is taken, so the screen-size limits affect the
    // width and not the length.
    template<bool General>
    void StretchCorners(const QuadInputs& in, size_t i, const Vector3f& centre, float hx, Quad& q)
    {
        const ParticleGeometryJob& job = in.job;
        const ParticleStorage& p = in.p;
        const float sy = in.a.sizeY[i];
        // Subtracting part of the camera's own motion lets the streak follow the movement relative
        // to the camera.
        const Vector3f v = job.simulationToView.MultiplyVector3(TotalVelocity(p, i)) - job.cameraVelocity * (job.settings.cameraVelocityScale * job.emitterScale.x);
        const float squared = Dot(v, v);
        const float inv = squared > kDegenerate ? 1.0f / std::sqrt(squared) : 0.0f;
        Vector3f head = job.viewMatrix.MultiplyPoint3(centre);
        if constexpr (General)
            head = head + v * (job.settings.pivot.y * sy * inv);
        // Multiplying by inv makes the length term independent of speed. At speed 2 with
        // velocityScale 0.5, lengthScale 2, and size and scale 1, k = 0.5 + 2 · 0.5 = 1.5, so the
        // tail trails by 3: 1 from speed and 2 from size.
        const float k = job.settings.velocityScale + job.settings.lengthScale * job.emitterScale.x * sy * inv;
        Vector3f tail = head - v * k;
        // The x and y of the cross product of tail and head, which is perpendicular to the plane
        // through the camera and the streak. Without motion tail equals head, the side is zero and
        // the quad has no area.
        const Vector3f side(head.z * tail.y - head.y * tail.z, head.x * tail.z - head.z * tail.x, 0.0f);
        const Vector3f unit = Unit(side);
        const Vector3f sideWorld = in.axes.Apply(unit * hx);
        Vector3f headWorld = centre;
        if constexpr (General)
        {
            const Vector3f shift = unit * (job.settings.pivot.x * in.a.sizeX[i]);
            // The head has been moved by the pivot, so the world centre no longer serves as its
            // position.
            headWorld = job.cameraToWorld.MultiplyPoint3(head + shift);
            tail = tail + shift;
        }
        const Vector3f tailWorld = job.cameraToWorld.MultiplyPoint3(tail);
        q.corner[0] = headWorld + sideWorld;
        q.corner[1] = tailWorld + sideWorld;
        q.corner[2] = tailWorld - sideWorld;
        q.corner[3] = headWorld - sideWorld;
        // Corners 0 and 1 lie on one side of the streak and 2 and 3 on the other, so one direction
        // serves both pairs.
        q.d0 = q.d1 = Unit(sideWorld);
    }

    // The sheet rectangle of frame index idx: left, right, bottom, top.
    void SheetRect(const ParticleGeometryJob& job, float index, float row, Vector2 (&uv)[4])
    {
        // The flag word also carries the number of tiles per row. With 4 tiles per row, tile width
        // and height 0.25, index 5 and row 1, the column is 1 and the rectangle spans 0.25..0.5
        // across and 0.5..0.75 up; row 0 is the top one.
        const float tilesX = float(job.sheetFlags & kSheetTilesXMask);
        const float col = index - tilesX * row;
        const float left = col * job.tileWidth, right = left + job.tileWidth;
        const float bottom = (1.0f - job.tileHeight) - row * job.tileHeight, top = bottom + job.tileHeight;
        uv[0] = { left, top };
        uv[1] = { right, top };
        uv[2] = { right, bottom };
        uv[3] = { left, bottom };
    }

    PARTICLE_QUAD_INLINE void TextureCoordinates(const QuadInputs& in, size_t i, Quad& q)
    {
        const ParticleGeometryJob& job = in.job;
        const Vector2 plain[4] = { { 0.0f, 1.0f }, { 1.0f, 1.0f }, { 1.0f, 0.0f }, { 0.0f, 0.0f } };
        // Both sets start as the full texture, so the early return below leaves usable
        // coordinates.
        std::copy(plain, plain + 4, q.uv);
        std::copy(plain, plain + 4, q.uv2);
        if ((job.sheetFlags & kSheetAnimationActive) == 0 || in.a.frameValues == nullptr)
            return;
        const float f = in.a.frameValues[i] * job.frameCount;
        // The row comes from the frame position times the tile width: f = 5.6 with a width of 0.25
        // gives frame 5 and row floor(1.4) = 1.
        if ((job.sheetFlags & kSheetAnimatesUV) != 0)
            SheetRect(job, std::floor(f), std::floor(f * job.tileWidth), q.uv);
        if ((job.sheetFlags & kSheetAnimatesUV2) != 0)
            SheetRect(job, std::floor(f) + 1.0f, std::floor((f + 1.0f) * job.tileWidth), q.uv2);
    }

    // Corners 0 to 3 take +d0, +d1, −d0 and −d1. The sum is not normalised here.
    PARTICLE_QUAD_INLINE Vector3f NormalOf(const ParticleGeometryJob& job, const Quad& q, int k)
    {
        const Vector3f d = k == 0 || k == 2 ? q.d0 : q.d1;
        return k < 2 ? job.normalFlat + d * job.normalBend : job.normalFlat - d * job.normalBend;
    }

    // The custom layout's per-call part: the record block and its slots.
    struct CustomStreams
    {
        uint8_t* records;
        uint32_t stride;
        StreamSlotTable slots;

        // The table points into the first record, so particle i lies i strides further on. The
        // result is null when the stream is not in use or there are no records.
        uint8_t* Slot(uint32_t code, size_t i) const { return slots.slots[code] != nullptr && records != nullptr ? slots.slots[code] + i * stride : nullptr; }
        // Tests the table entry alone, for the streams that WriteCustom appends outside the
        // record.
        bool Listed(uint32_t code) const { return slots.slots[code] != nullptr; }
    };

    // Each vertex is position 12, normal 12, colour 4 and texture coordinate 8 bytes: 36 per
    // vertex, 144 per quad. out moves on so that the next quad follows directly.
    PARTICLE_QUAD_INLINE void WriteStandard(uint8_t*& out, const QuadInputs& in, size_t i, const Quad& q)
    {
        int flip = 0;
        if ((in.job.sheetFlags & kSheetFlipActive) != 0)
        {
            const uint32_t seed = in.p.randomSeed[i];
            // XOR with 1 swaps corners 0–1 and 2–3, a left-right mirror; XOR with 3 swaps 0–3 and
            // 1–2, a top-bottom one. Both together give 2, a half turn. The seed belongs to the
            // particle, so its flip is the same on every call.
            flip = (ParticleRandom(seed, kFlipUOffset) < in.job.flipU ? 1 : 0) ^ (ParticleRandom(seed, kFlipVOffset) < in.job.flipV ? 3 : 0);
        }
        const uint32_t color = in.a.color[i];
        for (int k = 0; k < 4; ++k)
        {
            const Vector3f normal = NormalOf(in.job, q, k);
            out = AppendVertexBytes(out, &q.corner[k], 12);
            out = AppendVertexBytes(out, &normal, 12);
            out = AppendVertexBytes(out, &color, 4);
            out = AppendVertexBytes(out, &q.uv[k ^ flip], 8);
        }
    }

    // Each vertex holds position, optional normal, optional colour, the record and an optional
    // tangent, in that order. Values shared by the four corners are patched into the record once,
    // before the corner loop.
    void WriteCustom(uint8_t*& out, const QuadInputs& in, const CustomStreams& custom, size_t i, const Vector3f& centre, const Quad& q)
    {
        uint8_t* velocity = custom.Slot(StreamVelocity, i);
        uint8_t* speed = custom.Slot(StreamSpeed, i);
        if (velocity != nullptr || speed != nullptr)
        {
            // The world velocity replaces the simulation-space one.
            const Vector3f world = in.job.simulationToWorld.MultiplyVector3(TotalVelocity(in.p, i));
            const float length = Magnitude(world);
            if (velocity != nullptr)
                std::memcpy(velocity, &world, 12);
            if (speed != nullptr)
                std::memcpy(speed, &length, 4);
        }
        if (uint8_t* slot = custom.Slot(StreamCenter, i))
            std::memcpy(slot, &centre, 12);
        // The tangent follows the edge from corner 0 to corner 1 and is zero when that edge has
        // collapsed.
        const Vector3f tangent3 = Unit(q.corner[1] - q.corner[0]);
        const float tangent[4] = { tangent3.x, tangent3.y, tangent3.z, -1.0f };
        const uint32_t color = in.a.color[i];
        uint8_t* record = custom.records != nullptr ? custom.records + i * custom.stride : nullptr;
        for (int k = 0; k < 4; ++k)
        {
            // The four corners share one record, so the corner-specific slots are overwritten on
            // each pass and must be set before the record is appended.
            if (uint8_t* slot = custom.Slot(StreamUV, i))
                std::memcpy(slot, &q.uv[k], 8);
            if (uint8_t* slot = custom.Slot(StreamUV2, i))
                std::memcpy(slot, &q.uv2[k], 8);
            if (uint8_t* slot = custom.Slot(StreamCornerIndex, i))
            {
                const float corner = float(k);
                std::memcpy(slot, &corner, 4);
            }
            out = AppendVertexBytes(out, &q.corner[k], 12);
            if (custom.Listed(StreamNormal))
            {
                const Vector3f normal = NormalOf(in.job, q, k);
                out = AppendVertexBytes(out, &normal, 12);
            }
            if (custom.Listed(StreamColor))
                out = AppendVertexBytes(out, &color, 4);
            if (record != nullptr)
                out = AppendVertexBytes(out, record, custom.stride);
            if (custom.Listed(StreamTangent))
                out = AppendVertexBytes(out, tangent, 16);
        }
    }

    template<class Corners>
    void GenerateAll(uint8_t* output, const QuadInputs& in, bool rotation3D, Corners corners)
    {
        const ParticleGeometryJob& job = in.job;
        const bool custom = job.settings.useCustomVertexStreams;
        const uint32_t stride = custom ? job.settings.recordStride : 0u;
        // The macro also provides recordsBytes, used by the memset. The standard layout passes a
        // stride of 0.
        ALLOC_PARTICLE_STREAM_RECORDS(records, stride, in.count);
        CustomStreams streams{ records, stride, {} };
        if (custom)
        {
            // Clearing first leaves zeros in any record bytes that no stream fills.
            if (records != nullptr)
                std::memset(records, 0, recordsBytes);
            const ParticleStreamRenderInputs render{ in.a.sizeX, in.a.sizeY, in.a.sizeZ, in.a.frameValues, job.frameCount };
            // This also fills the slot table, which WriteCustom depends on, so it has to run
            // before the loop.
            WriteParticleStreamRecords(job.settings.activeStreams, records, stride, rotation3D, render, in.p, streams.slots);
        }
        // Rounds up to a multiple of four: 5 particles fill 8 slots. The output needs room for the
        // rounded count, and order, when given, is read for the padding slots too.
        const size_t slots = (in.count + 3) / 4 * 4;
        uint8_t* out = output;
        for (size_t slot = 0; slot < slots; ++slot)
        {
            // Padding slots repeat the last particle; the draw skips them.
            size_t i = in.a.order != nullptr ? in.a.order[slot].index : slot;
            i = std::min(i, in.count - 1);
            const Vector3f centre = job.simulationToWorld.MultiplyPoint3(Vector3f(in.p.positionX[i], in.p.positionY[i], in.p.positionZ[i]));
            float hx, hy;
            HalfSizes(in, i, hx, hy);
            Quad q;
            // The corner function must set the corners and both bend directions, since q starts
            // uninitialised and the writers read them all.
            corners(i, centre, hx, hy, q);
            TextureCoordinates(in, i, q);
            if (custom)
                WriteCustom(out, in, streams, i, centre, q);
            else
                WriteStandard(out, in, i, q);
        }
    }

    template<bool General>
    void GenerateForMode(uint8_t* output, const QuadInputs& in)
    {
        const ParticleGeometryJob& job = in.job;
        // Only billboards honour 3D rotation; the stretch and plane modes pass false, which also
        // reaches the record writer.
        const bool rotation3D = in.p.has3DRotation;
        switch (job.settings.renderMode)
        {
            case ParticleSystemRenderMode::Stretch:
                return GenerateAll(output, in, false, [&](size_t i, const Vector3f& c, float hx, float, Quad& q) { StretchCorners<General>(in, i, c, hx, q); });
            case ParticleSystemRenderMode::HorizontalBillboard:
                return GenerateAll(output, in, false, [&](size_t i, const Vector3f& c, float hx, float hy, Quad& q) { PlaneCorners<General, false>(in, i, c, hx, hy, q); });
            case ParticleSystemRenderMode::VerticalBillboard:
                return GenerateAll(output, in, false, [&](size_t i, const Vector3f& c, float hx, float hy, Quad& q) { PlaneCorners<General, true>(in, i, c, hx, hy, q); });
            default: break;
        }
        const bool facing = job.settings.renderAlignment == ParticleRenderAlignment::AlignFacing;
        if (facing && rotation3D)
            return GenerateAll(output, in, true, [&](size_t i, const Vector3f& c, float hx, float hy, Quad& q) { BillboardCorners<General, true, true>(in, i, c, hx, hy, q); });
        if (facing)
            return GenerateAll(output, in, false, [&](size_t i, const Vector3f& c, float hx, float hy, Quad& q) { BillboardCorners<General, false, true>(in, i, c, hx, hy, q); });
        if (rotation3D)
            return GenerateAll(output, in, true, [&](size_t i, const Vector3f& c, float hx, float hy, Quad& q) { BillboardCorners<General, true, false>(in, i, c, hx, hy, q); });
        GenerateAll(output, in, false, [&](size_t i, const Vector3f& c, float hx, float hy, Quad& q) { BillboardCorners<General, false, false>(in, i, c, hx, hy, q); });
    }
}

void GenerateParticleQuads(uint8_t* output, const ParticleGeometryJob& job, const ParticleStorage& particles, const ParticleRenderArrays& arrays)
{
    const size_t count = particles.Count();
    // The count must not be zero, because GenerateAll clamps to count − 1, which would wrap
    // around. The mode test relies on VerticalBillboard being the last enumerator handled here.
    if (count == 0 || output == nullptr || job.settings.renderMode > ParticleSystemRenderMode::VerticalBillboard)
        return;
    const QuadInputs in{ job, particles, arrays, ScaledAxes(job), count };
    // General adds the pivot arithmetic to the corner functions; a pivot shorter than about 0.0032
    // does not select it by itself.
    if (SqrMagnitude(job.settings.pivot) > kDegenerate || particles.has3DSize)
        GenerateForMode<true>(output, in);
    else
        GenerateForMode<false>(output, in);
}

void WriteParticleQuadIndices(uint16_t* output, uint32_t quads)
{
    for (uint32_t k = 0; k < quads; ++k)
    {
        // Indices are 16 bits wide, so at most 16384 quads can be addressed before 4 · k wraps.
        const uint16_t v = uint16_t(4 * k);
        // Two triangles share the diagonal from corner 0 to corner 2; for k = 1 the indices are 4,
        // 5, 6 and 4, 6, 7.
        const uint16_t quad[6] = { v, uint16_t(v + 1), uint16_t(v + 2), v, uint16_t(v + 2), uint16_t(v + 3) };
        std::copy(quad, quad + 6, output + 6 * k);
    }
}
