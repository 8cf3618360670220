/*
 * Walks an object along a path to the clicked tile. Update turns a click into a target, and MoveTo
 * refreshes the grid, searches and primes the walk state. Later frames of Update interpolate
 * between segmentStart and segmentEnd, loading the next path cell whenever progress reaches 1. The
 * path list is shared: FindPath refills it in place while Update and DrawPath read it.
 */
#include "Scripts/Game/Pathfinding/JumpPointPathTester.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Scripts/Engine/Camera/Camera.h"
#include "Scripts/Engine/Input/Input.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Time/Time.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Game/Pathfinding/JumpPointGrid.h"
#include "Scripts/Kits/TileMap/TileSystem.h"

namespace TarvoGame
{
    using namespace TarvoEngine;
    using TileMapKit::TileIndex;

    void JumpPointPathTester::Start()
    {
        mover = get_transform();
        Ref<GameObject> map = GameObject::Find(String::NewFromUTF8(GameTexts::kTileMapObjectName));
        tileSystem = map->GetComponent<TileMapKit::TileSystem>();
        grid = tileSystem->get_gameObject()->GetComponent<JumpPointGrid>();
    }

    Vector3 JumpPointPathTester::CellPosition(int32_t index) { return tileSystem->WorldPositionFromTileIndex(pathCells->get_Item(index), true); }

    void JumpPointPathTester::Update()
    {
        if (Input::GetMouseButtonDown(0))
        {
            const TarvoEngine::Ray ray = Camera::get_main()->ScreenPointToRay(Input::get_mousePosition());
            MoveTo(tileSystem->ClosestTileIndexFromRay(ray));
        }
        // MoveTo may have set nextIndex just above, so a new walk begins in the frame of the
        // click.
        if (nextIndex == -1)
            return;
        DrawPath();
        progress += speed * Time::get_deltaTime();
        if (progress >= 1.0f)
        {
            progress = 0.0f;
            // A walked segment ends on its cell, so the walk passes every
            // cell of the path and stops on the last one (the frame time
            // rarely lands exactly on 1). The segment MoveTo primes has not
            // been walked yet: the first one starts where the object stands.
            if (nextIndex > 1)
                mover->set_position(segmentEnd);
            // During a walk nextIndex is one past the cell being approached. For a path of 3
            // cells, the first pass loads cell 1 and leaves 2, the next loads cell 2 and leaves 3,
            // and the one after that goes idle. The initial 0 with an empty path also ends here.
            if (nextIndex >= pathCells->get_Count())
            {
                nextIndex = -1;
                return;
            }
            segmentStart = mover->get_position();
            segmentEnd = CellPosition(nextIndex);
            ++nextIndex;
        }
        mover->set_position(Vector3::Lerp(segmentStart, segmentEnd, progress));
    }

    void JumpPointPathTester::DrawPath()
    {
        for (int32_t i = 1; i < pathCells->get_Count(); ++i)
            Debug::DrawLine(CellPosition(i - 1), CellPosition(i));
        Debug::DrawLine(segmentStart, segmentEnd);
    }

    void JumpPointPathTester::MoveTo(TileIndex target)
    {
        if (target == lastTarget)
            return;
        // Tiles may have changed since the last search, so their state is copied again.
        grid->ReadTiles();
        const TileIndex here = tileSystem->ClosestTileIndexFromWorld(mover->get_position());
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kTesterFromFormat), here));
        Debug::Log(Strings::Format(String::NewFromUTF8(GameTexts::kTesterToFormat), target));
        // A failed search leaves the path and any walk in progress as they were, and lastTarget
        // too, so the same cell can be tried again.
        if (!grid->FindPath(here, target, pathCells) || pathCells->get_Count() == 0)
            return;
        lastTarget = target;
        if (pathCells->get_Count() > 1)
        {
            // A progress of 1 makes Update load the first segment at once; index 1 skips cell 0,
            // the cell the object is already on.
            nextIndex = 1;
            progress = 1.0f;
            segmentStart = mover->get_position();
            segmentEnd = CellPosition(1);
        }
    }
}
