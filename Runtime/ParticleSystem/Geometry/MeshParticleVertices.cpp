/*
 * Builds the vertices of a mesh particle one after another at a moving output cursor. Both public
 * functions go through Write, which leaves the cursor alone for an empty mesh and otherwise picks
 * one of eight WriteVertices instances, so the normal, colour and tangent choices are made once
 * per particle. With custom streams, values first go into the particle's record in the shared
 * block, and the record is then copied into the vertex. That record is rewritten for each vertex,
 * so patching must come before copying, and two threads must not write the same particle at once.
 */
#include "Runtime/ParticleSystem/Geometry/MeshParticleVertices.h"

#include <cmath>
#include <cstring>

namespace
{
    // Each byte a × (b + 1) / 256: a white vertex keeps the particle's colour.
    uint32_t MultiplyColors(uint32_t particle, uint32_t vertex)
    {
        uint32_t result = 0;
        // The largest product, 255 × 256 / 256, is 255, so no byte spills into its neighbour. For
        // example, 255 × (127 + 1) / 256 gives 127.
        for (int shift = 0; shift < 32; shift += 8)
            result |= ((((particle >> shift) & 0xFFu) * (((vertex >> shift) & 0xFFu) + 1u)) >> 8) << shift;
        return result;
    }

    // The sheet frame of channel k: frame index floor(F), the next one for
    // every channel but the first, no wrap-around past the last.
    Vector2f SheetCoordinates(const MeshParticleSheet& sheet, const Vector2f& uv, uint32_t k, float frames)
    {
        // With 2.4 frames, channel 0 shows frame 2 and the later channels frame 3.
        const float f = std::floor(frames) + (k == 0 ? 0.0f : 1.0f);
        const float tilesX = float(sheet.tilesX), tilesY = float(sheet.tilesY);
        // On a 4 × 2 sheet frame 5 is row 1, column 1; frame 8 is row 2, below the sheet.
        const float row = std::floor(f / tilesX), column = f - row * tilesX;
        // Frames count from the top row while v grows upwards, so row 0 of two covers v 0.5 to 1
        // and row 1 covers 0 to 0.5.
        return Vector2f((uv.x + column) / tilesX, 1.0f - (row + 1.0f) / tilesY + uv.y / tilesY);
    }

    // The texture-coordinate readers: a missing channel repeats the one
    // before it, a missing first channel reads (0, 0).
    struct UVReaders
    {
        // Borrowed pointers into the mesh's arrays, null only while no channel up to this one
        // exists.
        const Vector2f* channel[4];
        explicit UVReaders(const MeshParticleSource& mesh)
        {
            const Vector2f* previous = nullptr;
            // A mesh with channels 0 and 2 alone reads as 0, 0, 2, 2.
            for (int k = 0; k < 4; ++k)
                previous = channel[k] = mesh.uv[k] != nullptr ? mesh.uv[k] : previous;
        }
        Vector2f Read(int k, uint32_t v) const { return channel[k] != nullptr ? channel[k][v] : Vector2f(0.0f, 0.0f); }
    };

    // Finds where a stream's value lies in one particle's record, or null when there are no
    // records or the stream has no slot. The table points into the first record and the stride
    // steps to the particle's; it must be set whenever records is.
    uint8_t* Slot(const MeshParticleLayout& layout, uint32_t code, uint32_t particle)
    {
        return layout.records != nullptr && layout.slots->slots[code] != nullptr ? layout.slots->slots[code] + size_t(particle) * layout.recordStride : nullptr;
    }

    // The per-particle values of the record: velocity, speed and centre.
    void CompleteRecord(const MeshParticleLayout& layout, const MeshParticle& p)
    {
        const Vector3f velocity = p.rotation.MultiplyVector3(p.velocity);
        if (uint8_t* slot = Slot(layout, StreamVelocity, p.index))
            std::memcpy(slot, &velocity, 12);
        if (uint8_t* slot = Slot(layout, StreamSpeed, p.index))
        {
            // Measured on the turned velocity, so the speed and velocity streams agree.
            const float speed = Magnitude(velocity);
            std::memcpy(slot, &speed, 4);
        }
        if (uint8_t* slot = Slot(layout, StreamCenter, p.index))
        {
            // The matrix's translation alone: the pivot offset shifts the vertices but not the
            // centre.
            const Vector3f centre = p.matrix.GetPosition();
            std::memcpy(slot, &centre, 12);
        }
    }

    // Appends, in this order, position, normal, colour, texture coordinates or stream record, and
    // tangent. The caller's vertex stride must match that sum, and the return value is where the
    // next particle starts.
    template<bool Normal, bool Color, bool Tangent>
    uint8_t* WriteVertices(uint8_t* out, const MeshParticleSource& mesh, const MeshParticleLayout& layout, const MeshParticle& p, const MeshParticleSheet* sheet)
    {
        const UVReaders uv(mesh);
        // A frame value of 0.5 on a 4 × 2 sheet gives frame position 4.
        const float frames = sheet != nullptr ? float(sheet->tilesX * sheet->tilesY) * sheet->frameValue : 0.0f;
        uint8_t* record = layout.custom && layout.records != nullptr ? layout.records + size_t(p.index) * layout.recordStride : nullptr;
        // These values are the same for the whole particle, so they are written once, before the
        // first vertex copies the record.
        if (layout.custom)
            CompleteRecord(layout, p);
        // Custom streams try all four channels and let Slot drop the unlisted ones. The plain
        // count must not exceed 4, the number of readers.
        const uint32_t uvChannels = layout.custom ? 4u : layout.uvChannels;
        for (uint32_t v = 0; v < mesh.vertexCount; ++v)
        {
            // The offset is added in mesh space, so the matrix scales and turns it with the mesh.
            const Vector3f position = p.matrix.MultiplyPoint3(mesh.positions[v] + p.pivotOffset);
            out = AppendVertexBytes(out, &position, 12);
            if constexpr (Normal)
            {
                const Vector3f normal = mesh.normals != nullptr ? p.rotation.MultiplyVector3(mesh.normals[v]) : Vector3f();
                out = AppendVertexBytes(out, &normal, 12);
            }
            if constexpr (Color)
            {
                const uint32_t color = mesh.colors != nullptr ? MultiplyColors(p.color, mesh.colors[v]) : MultiplyColors(p.color, 0xFFFFFFFFu);
                out = AppendVertexBytes(out, &color, 4);
            }
            for (uint32_t k = 0; k < uvChannels; ++k)
            {
                const bool animated = sheet != nullptr && (sheet->channelMask & (1u << k)) != 0;
                const Vector2f value = animated ? SheetCoordinates(*sheet, uv.Read(int(k), v), k, frames) : uv.Read(int(k), v);
                if (layout.custom)
                {
                    // Relies on the codes of the four coordinate streams being consecutive.
                    if (uint8_t* slot = Slot(layout, StreamUV + k, p.index))
                        std::memcpy(slot, &value, 8);
                    continue;
                }
                out = AppendVertexBytes(out, &value, 8);
                // Written as zeros when the channel is not animated, so the stride does not depend
                // on the animation: two channels take 8 + 16 = 24 bytes.
                if (k == 1)
                {
                    // Channel 1 carries the blend between the two frames and
                    // the frame position when it is animated.
                    const float extra[2] = { animated ? frames - std::floor(frames) : 0.0f, animated ? frames : 0.0f };
                    out = AppendVertexBytes(out, extra, 8);
                }
            }
            if (record != nullptr)
            {
                if (uint8_t* slot = Slot(layout, StreamCornerIndex, p.index))
                {
                    const float index = float(v);
                    std::memcpy(slot, &index, 4);
                }
                // Copied only after the coordinates and corner index of this vertex are in place;
                // the next vertex overwrites them.
                out = AppendVertexBytes(out, record, layout.recordStride);
            }
            if constexpr (Tangent)
            {
                const Vector4f t = mesh.tangents != nullptr ? mesh.tangents[v] : Vector4f(0.0f, 0.0f, 0.0f, 0.0f);
                const Vector3f turned = p.rotation.MultiplyVector3(Vector3f(t.x, t.y, t.z));
                // The w component passes through unturned, as it holds the tangent's sign rather
                // than a direction.
                const float tangent[4] = { turned.x, turned.y, turned.z, t.w };
                out = AppendVertexBytes(out, tangent, 16);
            }
        }
        return out;
    }

    typedef uint8_t* (*VertexWriter)(uint8_t*, const MeshParticleSource&, const MeshParticleLayout&, const MeshParticle&, const MeshParticleSheet*);
    // By normal (4), colour (2), tangent (1).
    const VertexWriter kWriters[8] = { &WriteVertices<false, false, false>, &WriteVertices<false, false, true>, &WriteVertices<false, true, false>,
        &WriteVertices<false, true, true>, &WriteVertices<true, false, false>, &WriteVertices<true, false, true>, &WriteVertices<true, true, false>,
        &WriteVertices<true, true, true> };

    uint8_t* Write(uint8_t* out, const MeshParticleSource& mesh, const MeshParticleLayout& layout, const MeshParticle& particle, const MeshParticleSheet* sheet)
    {
        // Leaving the cursor where it was lets the next particle follow without a gap.
        if (mesh.vertexCount == 0 || mesh.positions == nullptr)
            return out;
        return kWriters[(layout.normal ? 4 : 0) | (layout.color ? 2 : 0) | (layout.tangent ? 1 : 0)](out, mesh, layout, particle, sheet);
    }
}

uint8_t* WriteMeshParticleVertices(uint8_t* out, const MeshParticleSource& mesh, const MeshParticleLayout& layout, const MeshParticle& particle)
{
    return Write(out, mesh, layout, particle, nullptr);
}

uint8_t* WriteMeshParticleVerticesAnimated(uint8_t* out, const MeshParticleSource& mesh, const MeshParticleLayout& layout, const MeshParticle& particle,
    const MeshParticleSheet& sheet)
{
    return Write(out, mesh, layout, particle, &sheet);
}
