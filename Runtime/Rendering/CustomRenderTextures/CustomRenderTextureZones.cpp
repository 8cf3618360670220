// A custom render texture's drawn zones: the configured zones (or one zone
// over the whole texture), their wrapped copies, and the draws they make.
#include <cmath>
#include "Runtime/Rendering/CustomRenderTextures/CustomRenderTexture.h"

// Rebuilds everything from the configured zones. The three zone arrays run in parallel, one entry
// per drawn zone, and the pass groups cut them into consecutive runs, so the groups' zone counts
// add up to the arrays' length.
void CustomRenderTexture::RebuildZones()
{
    m_ZoneCenters.clear();
    m_ZoneSizesAndRotations.clear();
    m_ZonePrimitiveIDs.clear();
    m_PassGroups.clear();
    if (m_UpdateZones.empty())
    {
        const bool pixels = m_UpdateZoneSpace == kCustomRenderTexturePixelSpace;
        const float width = pixels ? float(GetWidth()) : 1.0f;
        const float height = pixels ? float(GetHeight()) : 1.0f;
        const float depth = pixels ? float(GetVolumeDepth()) : 1.0f;
        // The centre is half the extent in either space: a 64 by 16 texture in pixel space gets
        // centre (32, 8) and size (64, 16). Pass -1 leaves the choice to the texture's shader
        // pass.
        AddZone(Vector4f(width / 2.0f, height / 2.0f, depth / 2.0f, 0.0f), Vector4f(width, height, depth, 0.0f), 0, -1, false);
        return;
    }
    for (size_t i = 0; i < m_UpdateZones.size(); ++i)
    {
        const CustomRenderTextureZone& zone = m_UpdateZones[i];
        const Vector4f center(zone.centerX, zone.centerY, zone.centerZ, 0.0f);
        const Vector4f sizeAndRotation(zone.sizeX, zone.sizeY, zone.sizeZ, zone.rotation);
        const bool swap = zone.swapBuffers != 0;
        AddZone(center, sizeAndRotation, static_cast<uint32_t>(i), zone.pass, swap);
        // Copies go in directly after their zone and share its primitive ID, so a drawn zone can
        // be traced back to the configured one.
        if (m_WrapUpdateZones)
            AddWrappedZones(center, sizeAndRotation, static_cast<uint32_t>(i), zone.pass, swap);
    }
}

void CustomRenderTexture::AddZone(const Vector4f& center, const Vector4f& sizeAndRotation, uint32_t primitiveID, int32_t pass, bool swapBuffers)
{
    m_ZoneCenters.push_back(center);
    m_ZoneSizesAndRotations.push_back(sizeAndRotation);
    m_ZonePrimitiveIDs.push_back(primitiveID);
    // A swapping zone never joins the group before it, but later plain zones may join the group it
    // starts.
    if (!m_PassGroups.empty() && !swapBuffers)
    {
        CustomRenderTexturePassGroup& last = m_PassGroups.back();
        // -1 and the texture's shader pass count as the same pass. With m_ShaderPass 2, zones of
        // pass -1 and 2 share a group, while pass 1 starts its own.
        const auto standsFor = [this](int32_t p) { return p == -1 || p == m_ShaderPass; };
        const bool samePass = last.pass == pass || (standsFor(last.pass) && standsFor(pass));
        if (last.zoneCount < kCustomRenderTextureZonesPerDraw && samePass)
        {
            ++last.zoneCount;
            return;
        }
    }
    m_PassGroups.push_back(CustomRenderTexturePassGroup{ pass, 1, swapBuffers });
}

// Adds a copy shifted by one whole texture for each edge or corner the zone reaches over. Only x
// and y wrap; z is kept.
void CustomRenderTexture::AddWrappedZones(const Vector4f& center, const Vector4f& sizeAndRotation, uint32_t primitiveID, int32_t pass, bool swapBuffers)
{
    const bool pixels = m_UpdateZoneSpace == kCustomRenderTexturePixelSpace;
    const float dx = pixels ? float(GetWidth()) : 1.0f;
    const float dy = pixels ? float(GetHeight()) : 1.0f;
    // Centre and size both in texture units, so pixel-space zones wrap only
    // where they cross an edge.
    const float x = center.x / dx;
    const float y = center.y / dy;
    const float halfX = sizeAndRotation.x / (2.0f * dx), halfY = sizeAndRotation.y / (2.0f * dy);
    // Half the diagonal serves as the reach in every direction and the rotation isn't read. A zone
    // of size 0.2 has r of about 0.141, so it gets a right-edge copy from x of about 0.859, before
    // its unrotated side crosses at 0.9.
    const float r = std::sqrt(halfX * halfX + halfY * halfY);
    const bool right = x + r > 1.0f, left = x - r < 0.0f, top = y + r > 1.0f, bottom = y - r < 0.0f;
    // A zone over the right and top edges gets three copies: one moved left, one moved down and
    // one moved both ways for the corner.
    const struct
    {
        bool applies;
        float moveX, moveY;
    } copies[] = {
        { right, -dx, 0.0f }, { left, dx, 0.0f }, { top, 0.0f, -dy }, { bottom, 0.0f, dy },
        { right && top, -dx, -dy }, { right && bottom, -dx, dy }, { left && top, dx, -dy }, { left && bottom, dx, dy },
    };
    for (const auto& copy : copies)
        if (copy.applies)
            AddZone(Vector4f(center.x + copy.moveX, center.y + copy.moveY, center.z, center.w), sizeAndRotation, primitiveID, pass, swapBuffers);
}
