// Writes the seed corpus of the cooked-mesh fuzz target: a triangle mesh
// (with a degenerate triangle dropped) and a box hull, cooked by the
// library. Usage: <output folder>.
#include <cstdio>
#include <string>
#include <vector>
#include "fuzz/FuzzCoreStartup.h"
#include "fuzz/cooked_mesh/CookedMeshFuzzSupport.h"

namespace
{
// Gathers the cooked data in memory and reports each write as complete, so cooking never sees a
// short write.
struct TarvoSeedBytes final : PhysicsLib::OutputStream
{
    uint32_t write(const void* source, uint32_t count) override
    {
        bytes.insert(bytes.end(), static_cast<const uint8_t*>(source), static_cast<const uint8_t*>(source) + count);
        return count;
    }
    std::vector<uint8_t> bytes;
};

// Callers cook inside the argument list. The stream is taken by reference, so it is already filled
// when the body runs. If cooking failed, no file is opened, which keeps an empty seed out of the
// corpus.
bool WriteSeed(const std::string& path, bool cooked, const TarvoSeedBytes& stream)
{
    FILE* file = cooked ? fopen(path.c_str(), "wb") : nullptr;
    const bool written = file != nullptr && fwrite(stream.bytes.data(), 1, stream.bytes.size(), file) == stream.bytes.size();
    if (file != nullptr)
        fclose(file);
    printf("%s%s\n", path.c_str(), written ? "" : ": failed");
    return written;
}
}

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        fprintf(stderr, "Usage: %s <output folder>\n", argv[0]);
        return 2;
    }
    StartCoreForFuzzing();
    TarvoFuzzPhysicsAllocator allocator;
    TarvoFuzzPhysicsErrors errors;
    PhysicsLib::Foundation* foundation = PhysicsLib::CreateFoundation(allocator, errors);
    PhysicsLib::Cooking* cooking = foundation != nullptr ? PhysicsLib::CreateCooking(*foundation, PhysicsLib::CookingParams(PhysicsLib::TolerancesScale())) : nullptr;
    if (cooking == nullptr)
        return 1;
    const std::string folder = argv[1];

    // Three corners lie at height 0 and one at 1, so the two real triangles, which share the edge
    // from 0 to 2, are not in one plane.
    const Vector3f points[] = {Vector3f(-2, 0, -2), Vector3f(2, 0, -2), Vector3f(2, 1, 2), Vector3f(-2, 0, 2)};
    // The middle triple, 1 1 2, repeats a vertex and has no area. It still counts in
    // triangleCount: nine indices make three triangles.
    const uint16_t triangles[] = {0, 2, 1, 1, 1, 2, 0, 3, 2};
    PhysicsLib::TriangleMeshDesc triangleDesc;
    triangleDesc.points = points;
    triangleDesc.pointCount = 4;
    triangleDesc.triangles = triangles;
    triangleDesc.triangleCount = 3;
    TarvoSeedBytes triangleSeed;
    bool written = WriteSeed(folder + "/triangles", cooking->cookTriangleMesh(triangleDesc, triangleSeed), triangleSeed);

    std::vector<Vector3f> corners;
    // The low three bits of i choose the sign on x, y and z: i = 5 (binary 101) gives (0.5, -1,
    // 1.5). The eight corners span a box of 1 by 2 by 3.
    for (int i = 0; i < 8; ++i)
        corners.push_back(Vector3f(i & 1 ? 0.5f : -0.5f, i & 2 ? 1.0f : -1.0f, i & 4 ? 1.5f : -1.5f));
    PhysicsLib::ConvexMeshDesc convexDesc;
    convexDesc.points = corners.data();
    convexDesc.pointCount = uint32_t(corners.size());
    TarvoSeedBytes convexSeed;
    // The hull is cooked and written even when the triangle seed failed, as the earlier result is
    // tested last.
    written = WriteSeed(folder + "/box-hull", cooking->cookConvexMesh(convexDesc, convexSeed), convexSeed) && written;
    // Cooking was created from the foundation, so it is released first. The allocator and error
    // callbacks are locals declared before both and outlive them.
    cooking->release();
    foundation->release();
    return written ? 0 : 1;
}
