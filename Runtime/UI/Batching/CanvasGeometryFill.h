#pragma once
// The last stage of the canvas batch build: the vertex layout the canvas's
// channel flags choose, and the fill that writes every valid geometry item's
// vertices (in canvas space, coloured) and rebased 16-bit indices straight
// into the mapped buffers, in draw order.
#include <cstdint>
#include "Runtime/UI/Batching/CanvasGeometryItem.h"

namespace UI
{
    // The canvas's additional shader channels.
    enum CanvasChannelFlags : uint32_t
    {
        kCanvasChannelTexCoord1 = 0x01,
        kCanvasChannelTexCoord2 = 0x02,
        kCanvasChannelTexCoord3 = 0x04,
        kCanvasChannelNormal = 0x08,
        kCanvasChannelTangent = 0x10
    };

    // Position, normal, colour, texture coordinates 0-3 and tangent, those
    // the flags name: 24 bytes without any, 76 with all.
    uint32_t CanvasVertexStride(uint32_t channelFlags);
    // The device channel mask: position, colour and texture coordinate 0,
    // then the flags' channels.
    uint32_t CanvasVertexChannelMask(uint32_t channelFlags);

    // Writes the valid items one after another: vertex V of an item is its
    // mesh vertex through localToCanvas (normals (0, 0, -1) and tangents
    // (1, 0, 0, -1) where the mesh has none), its colour times the item's
    // (made linear first in linear space), and index i becomes i + V -
    // firstVertex - baseVertex. A range outside the mesh writes zeros. With
    // either pointer missing nothing is written. Every valid item's mesh
    // reference is given back.
    void FillCanvasGeometry(const CanvasGeometryItem* items, int32_t count, uint32_t channelFlags, bool linear, uint8_t* vertices, uint16_t* indices);
}
