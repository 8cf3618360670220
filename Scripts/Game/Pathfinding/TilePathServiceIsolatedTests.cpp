// Before any service wakes, the static queries have nobody to ask. Its own
// process: once a service has woken it stays the instance.
#include <functional>
#include "Platform/ScriptRuntime/Corlib/Collections/List.h"
#include "Scripts/Game/Pathfinding/TilePathService.h"
#include "Scripts/Kits/TileMap/TileMapTestSupport.h"

namespace
{
    using namespace TarvoGame;
    using TarvoEngine::Vector3;

    TEST(TilePathServiceWithoutInstanceTest, EveryStaticQueryRaisesNullReference)
    {
        ScriptFrameScope frame;
        const Vector3 p(0, 0, 0);
        Ref<List<Vector3>> positions = New<List<Vector3>>();
        const std::function<void()> calls[] = {
            [&] { TilePathService::FindPathStatic(positions, p, p); }, [&] { TilePathService::IsBlockedAtStatic(p); },
            [&] { TilePathService::IsWalkableAt(p); }, [&] { TilePathService::CellValueAtStatic(p); }, [&] { TilePathService::TileHasFlagStatic(1, p); },
        };
        for (size_t i = 0; i < std::size(calls); ++i)
            EXPECT_NE("<none>", TileMapTests::Raised<NullReferenceException>(calls[i])) << i;
    }
}
