#pragma once
// The closed point paths of a 2D polygon collider. Every path and the path
// list live under the memory label the polygon was made with.
#include <cstddef>
#include "Runtime/Core/Containers/DynamicArray.h"
#include "Runtime/Core/Math/Vector2.h"

class Polygon2D
{
public:
    typedef dynamic_array<Vector2f> Path;

    explicit Polygon2D(MemoryLabel label);
    ~Polygon2D();
    Polygon2D(const Polygon2D&) = delete;
    Polygon2D& operator=(const Polygon2D&) = delete;

    size_t GetPathCount() const { return m_Paths.size(); }
    // index must be below GetPathCount().
    const Path& GetPath(size_t index) const { return *m_Paths[index]; }

    // Exactly count paths: new ones are empty, removed ones destroyed.
    void SetPathCount(size_t count);
    // Replaces the points of path index by a copy of points. Index 0 on an
    // empty polygon first creates the path; any other index outside the list
    // logs "Failed setting path. Index is out of bounds." and changes nothing.
    void SetPath(int index, const Vector2f* points, size_t count);
    // Exactly one path holding exactly the square (-1, -1), (1, -1), (1, 1),
    // (-1, 1).
    void GenerateDefault();

private:
    // Paths live behind pointers: the list moves its elements as plain bytes.
    dynamic_array<Path*> m_Paths;
};
