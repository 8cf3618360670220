// Collider reduction: records of the cells' boxes, the row-major scan with
// its rectangle step and wider-run test, and the merged colliders.
#include "Scripts/Kits/TileMap/Colliders/ColliderReduction.h"
#include "Platform/ScriptRuntime/Corlib/Text/Strings.h"
#include "Platform/ScriptRuntime/ScriptExceptions.h"
#include "Platform/ScriptRuntime/ScriptRoots.h"
#include "Platform/ScriptRuntime/ScriptString.h"
#include "Scripts/Engine/Logging/Debug.h"
#include "Scripts/Engine/Math/Vector2.h"
#include "Scripts/Engine/Objects/ObjectGenerics.h"
#include "Scripts/Engine/Physics/Physics2DClasses.h"
#include "Scripts/Engine/Physics/PhysicsClasses.h"
#include "Scripts/Engine/Transform.h"
#include "Scripts/Kits/TileMap/Brushes/Brush.h"
#include "Scripts/Kits/TileMap/Colliders/ColliderReductionSettings.h"
#include "Scripts/Kits/TileMap/TileData.h"
#include "Scripts/Kits/TileMap/TileSystem.h"
#include "Scripts/Kits/TileMap/Utilities/TileKitMath.h"

namespace TileMapKit
{
    using TarvoEngine::BoxCollider;
    using TarvoEngine::BoxCollider2D;
    using TarvoEngine::Component;
    using TarvoEngine::GameObject;
    using TarvoEngine::Matrix4x4;
    using TarvoEngine::Object;
    using TarvoEngine::Transform;
    using TarvoEngine::Vector2;
    using TarvoEngine::Vector3;

    namespace
    {
        // Scans a tile system's grid row by row, grows a rectangle of matching boxes from each
        // free cell, and puts one collider in its place. ReduceColliders drives the scan;
        // ReduceFrom reads cells as records through RecordAt, extends right and then down, and
        // hands the result to CreateMergedCollider, which deletes the replaced colliders last.
        // Records come from one static pool, created on first use, and are returned after each
        // start cell. The visited array keeps a cell from being taken twice, and ColliderBox's
        // static epsilon holds the settings' tolerance while the scan runs.
        Ref<List<Ref<ColliderRecord>>> ColliderRecordPool()
        {
            static StaticRef<List<Ref<ColliderRecord>>> s_Pool;
            if (s_Pool.Get().IsNull())
                s_Pool = New<List<Ref<ColliderRecord>>>();
            return s_Pool.Get();
        }

        // Whether a copy of a would merge with b: the face test without
        // changing either box.
        bool BoxesShareFace(ColliderBox a, const ColliderBox& b) { return a.TryMerge(b); }

        // Restores the corner tolerance and hands the records back however
        // the reduction ends.
        class ReductionScope
        {
        public:
            ReductionScope(const Ref<ColliderReduction>& reduction, float tolerance) : m_Reduction(reduction), m_Saved(ColliderBox::get_Epsilon())
            {
                // The previous epsilon is already in m_Saved, because the initialiser list runs
                // before this body.
                ColliderBox::set_Epsilon(tolerance);
            }
            // Runs on a normal end and while an exception unwinds, so neither the tolerance nor a
            // taken record outlives the scan.
            ~ReductionScope()
            {
                m_Reduction->ReleaseRecords();
                ColliderBox::set_Epsilon(m_Saved);
            }

        private:
            Ref<ColliderReduction> m_Reduction;
            float m_Saved;
        };
    }

    // The scan order matters: ReduceFrom extends only to the right and downwards, so it relies on
    // everything above and to the left having been dealt with.
    void ColliderReduction::ReduceColliders(const Ref<TileSystem>& system)
    {
        Ref<ColliderReduction> reduction = New<ColliderReduction>(system);
        ReductionScope scope(reduction, reduction->settings->tolerance);
        for (int32_t row = 0; row < system->rows; ++row)
        {
            for (int32_t column = 0; column < system->columns; ++column)
            {
                if (reduction->Visited(row, column) || system->GetTile(row, column).IsNull())
                    continue;
                // ReduceFrom answers the last column it took, and the loop's increment steps past
                // it. For a row of five equal tiles started at column 0 it answers 4, and the row
                // is finished.
                column = reduction->ReduceFrom(row, column);
            }
        }
    }

    // Takes the matrices, compare flags and column count once, so the system must keep its
    // transform and width while the reduction runs.
    void ColliderReduction::Ctor(const Ref<TileSystem>& reduced)
    {
        system = reduced;
        settings = reduced->get_ReducerSettings();
        Ref<Transform> own = reduced->get_transform();
        worldToLocal = own->get_worldToLocalMatrix();
        localToWorld = own->get_localToWorldMatrix();
        compareFlags = settings->compareFlags;
        columns = reduced->columns;
        // One flag per cell, indexed as row * columns + column: with 7 columns, row 2 column 1 is
        // entry 15. The product is widened to 64 bits before multiplying, so it can't overflow 32
        // bits.
        visited = Array<bool>::New(static_cast<int64_t>(reduced->rows) * reduced->columns);
        sources = New<List<Ref<Component>>>();
        rowSources = New<List<Ref<Component>>>();
        taken = New<List<Ref<ColliderRecord>>>();
    }

    // Maps two opposite corners and lets the ColliderBox constructor sort them again, so a
    // mirrored axis or a quarter turn still gives min below max.
    ColliderBox ColliderReduction::ToSystemSpace(const ColliderBox& box, const Ref<Transform>& colliderTransform) const
    {
        // The right-hand matrix applies first: from the collider's space to world, then from world
        // to the tile system's space, where boxes of different tiles can be compared.
        const Matrix4x4 toSystem = worldToLocal * colliderTransform->get_localToWorldMatrix();
        return ColliderBox(toSystem.MultiplyPoint3x4(box.min), toSystem.MultiplyPoint3x4(box.max));
    }

    // Looks for a 3D box first, then a 2D box, then a solid tile without either; the first match
    // decides the record. Boxes are stored in the tile system's space.
    Ref<ColliderRecord> ColliderReduction::MakeRecord(const Ref<TileData>& tile, int32_t row, int32_t column)
    {
        if (tile.IsNull())
            RaiseArgumentNullException("tile");
        if (tile->brush.IsNull() || !tile->brush->isStatic)
            return nullptr;
        Ref<ColliderRecord> record;
        // A pooled record still has the row, column, kind, box and trigger flag of its last use,
        // so this lambda and the branch that calls it must between them set every field.
        auto take = [&](int32_t kind) {
            Ref<List<Ref<ColliderRecord>>> pool = ColliderRecordPool();
            if (pool->get_Count() > 0)
            {
                record = pool->get_Item(pool->get_Count() - 1);
                pool->RemoveAt(pool->get_Count() - 1);
            }
            else
            {
                record = New<ColliderRecord>();
            }
            // Registered before the branch reads any collider, so that ReleaseRecords gets the
            // record back even if such a read raises.
            taken->Add(record);
            record->tile = tile;
            record->row = row;
            record->column = column;
            record->kind = kind;
        };
        const Ref<GameObject> object = tile->gameObject;
        // GetComponent is called only on an object that tests true; a tile without one can still
        // reach the solid-tile branch.
        const bool alive = Object::op_Implicit(object);
        if (Ref<BoxCollider> box3 = alive ? object->GetComponent<BoxCollider>() : nullptr; Object::op_Implicit(box3))
        {
            take(Brush::kBoxCollider3D);
            record->box = ToSystemSpace(ColliderBox::FromCenterAndSize(box3->get_center(), box3->get_size()), box3->get_transform());
            record->isTrigger = box3->get_isTrigger();
            record->material = box3->get_sharedMaterial();
            record->source = box3;
        }
        else if (Ref<BoxCollider2D> box2 = alive ? object->GetComponent<BoxCollider2D>() : nullptr; Object::op_Implicit(box2))
        {
            take(Brush::kBoxCollider2D);
            const Vector2 offset = box2->get_offset();
            const Vector2 size = box2->get_size();
            // A 2D box is given a depth of 1 around z 0, because the corner test compares z as
            // well.
            record->box = ToSystemSpace(ColliderBox::FromCenterAndSize(Vector3(offset.x, offset.y, 0), Vector3(size.x, size.y, 1)), box2->get_transform());
            record->isTrigger = box2->get_isTrigger();
            record->material = box2->get_sharedMaterial();
            record->source = box2;
        }
        else if (settings->solidTileColliders && tile->get_Solid())
        {
            // The kind is taken from the settings unchecked; a value that is neither 2D nor 3D
            // shows up in CreateMergedCollider.
            take(settings->solidColliderKind);
            Vector3 size = system->tileSize;
            // Matches the depth given to 2D colliders above. With tiles 3 deep, a solid box left
            // at depth 3 would share no corner with a 2D box of depth 1.
            if (record->kind == Brush::kBoxCollider2D)
                size.z = 1;
            record->box = ColliderBox::FromCenterAndSize(system->LocalPositionFromTileIndex(row, column, true), size);
            record->isTrigger = false;
            record->material = nullptr;
            // A null source means there is no collider to delete, and makes ReduceFrom create a
            // box even for a single cell.
            record->source = nullptr;
        }
        return record;
    }

    Ref<ColliderRecord> ColliderReduction::RecordAt(int32_t row, int32_t column)
    {
        Ref<TileData> tile = system->GetTile(row, column);
        // An empty cell answers null here, because MakeRecord raises on a null tile.
        return tile.IsNull() ? Ref<ColliderRecord>() : MakeRecord(tile, row, column);
    }

    // Compares what the merged collider can have only one of: kind, trigger flag, material and, if
    // the flags ask for it, tag and layer. Geometry is left to TryMerge.
    bool ColliderReduction::CanMerge(const Ref<ColliderRecord>& a, const Ref<ColliderRecord>& b) const
    {
        // Materials are compared by identity, so two separate materials with equal values keep
        // their boxes apart, while two missing ones match.
        if (a.IsNull() || b.IsNull() || a->kind != b->kind || a->isTrigger != b->isTrigger || a->material.GetObject() != b->material.GetObject())
            return false;
        const Ref<GameObject> first = a->tile->gameObject;
        const Ref<GameObject> second = b->tile->gameObject;
        // A solid tile may have no object and so no tag or layer to compare; it then matches any
        // box that passed the checks above.
        if (!Object::op_Implicit(first) || !Object::op_Implicit(second))
            return true;
        if ((compareFlags & ColliderReductionSettings::kCompareTag) != 0 && !first->get_tag()->ContentEquals(*second->get_tag().operator->()))
            return false;
        return (compareFlags & ColliderReductionSettings::kCompareLayer) == 0 || first->get_layer() == second->get_layer();
    }

    void ColliderReduction::TakeCell(int32_t row, int32_t column, const Ref<ColliderRecord>& record)
    {
        Visited(row, column) = true;
        ++cellCount;
        if (!record->source.IsNull())
            sources->Add(record->source);
    }

    // Tells whether the row below continues past both ends of the current run. If it does, the
    // rectangle stops above it, so that the wider row can become one collider. With "..aaa.." over
    // ".aaaaa.", columns 1 and 5 continue the lower row, which is then taken whole from column 1
    // to 5. Continuing on one side alone doesn't count.
    bool ColliderReduction::WiderRunBelow(const Ref<ColliderRecord>& left, const Ref<ColliderRecord>& right)
    {
        const int32_t row = left->row;
        // At the grid's edge there is no outer cell; this check also keeps the indices below in
        // range.
        if (left->column == 0 || right->column == system->columns - 1)
            return false;
        if (Visited(row, left->column - 1) || Visited(row, right->column + 1))
            return false;
        Ref<ColliderRecord> outerLeft = RecordAt(row, left->column - 1);
        Ref<ColliderRecord> outerRight = RecordAt(row, right->column + 1);
        // CanMerge answers false for a null record, so it has to come before the boxes are read.
        return CanMerge(outerLeft, left) && CanMerge(outerRight, left) && BoxesShareFace(outerLeft->box, left->box)
            && BoxesShareFace(right->box, outerRight->box);
    }

    // Takes the longest run to the right first, then adds rows below that match its full width. A
    // row is checked completely before any of its cells is marked, so a rejected row stays free
    // for a later start.
    int32_t ColliderReduction::ReduceFrom(int32_t row, int32_t column)
    {
        struct ReleaseOnExit
        {
            ColliderReduction& reduction;
            // Returns this start cell's records on every way out, which keeps the pool small over
            // a large grid.
            ~ReleaseOnExit() { reduction.ReleaseRecords(); }
        } release{ *this };
        const Ref<ColliderRecord> first = RecordAt(row, column);
        if (first.IsNull())
            return column;
        sources->Clear();
        cellCount = 0;
        TakeCell(row, column, first);
        ColliderBox rectangle = first->box;

        int32_t last = column;
        Ref<ColliderRecord> rightmost = first;
        for (int32_t next = column + 1; next < system->columns && !Visited(row, next); ++next)
        {
            Ref<ColliderRecord> record = RecordAt(row, next);
            // CanMerge goes first because it rejects a null record; TryMerge then already widens
            // the rectangle when it succeeds.
            if (!CanMerge(record, first) || !rectangle.TryMerge(record->box))
                break;
            TakeCell(row, next, record);
            last = next;
            rightmost = record;
        }

        // The edges hold the outer boxes of the row last accepted, so both ends of a new row are
        // tested against their direct neighbours above.
        ColliderBox leftEdge = first->box;
        ColliderBox rightEdge = rightmost->box;
        // These cells need no Visited check. An earlier rectangle reaching a lower row also covers
        // the same columns in the starting row, and the run above stopped at visited cells.
        for (int32_t below = row + 1; below < system->rows; ++below)
        {
            Ref<ColliderRecord> left = RecordAt(below, column);
            Ref<ColliderRecord> right = RecordAt(below, last);
            if (left.IsNull() || right.IsNull() || !CanMerge(left, first) || WiderRunBelow(left, right))
                break;
            if (!leftEdge.TryMerge(left->box) || !rightEdge.TryMerge(right->box))
                break;
            ColliderBox rowBox = left->box;
            rowSources->Clear();
            // Null sources are added too, so that entry i always belongs to column + i when the
            // row is marked below.
            rowSources->Add(left->source);
            bool whole = true;
            for (int32_t across = column + 1; across <= last && whole; ++across)
            {
                Ref<ColliderRecord> record = RecordAt(below, across);
                whole = CanMerge(record, first) && rowBox.TryMerge(record->box);
                if (whole)
                    rowSources->Add(record->source);
            }
            if (!whole)
                break;
            // The row has passed cell by cell, but small offsets within the tolerance can add up
            // over its width, so the joined boxes are tested once more.
            if (!rectangle.TryMerge(rowBox))
            {
                TarvoEngine::Debug::LogWarningWithContext(String::NewFromUTF8(KitTexts::kColliderRowNotMerged), system);
                break;
            }
            for (int32_t i = 0; i < rowSources->get_Count(); ++i)
            {
                Visited(below, column + i) = true;
                ++cellCount;
                if (Ref<Component> source = rowSources->get_Item(i); !source.IsNull())
                    sources->Add(source);
            }
            // TryMerge has stretched the edges over two rows; go back to this row's own boxes for
            // the next comparison.
            leftEdge = left->box;
            rightEdge = right->box;
        }
        rowSources->Clear();

        // A single tile with its own collider is left as it is. A single solid cell has none, so
        // it gets a new one.
        if (cellCount >= 2 || first->source.IsNull())
            CreateMergedCollider(first, rectangle);
        sources->Clear();
        return last;
    }

    void ColliderReduction::CreateMergedCollider(const Ref<ColliderRecord>& first, const ColliderBox& box)
    {
        Ref<GameObject> merged = New<GameObject>(String::NewFromUTF8(KitTexts::kMergedColliderName));
        const Ref<GameObject> model = first->tile->gameObject;
        if (Object::op_Implicit(model))
        {
            // Tag and layer are copied only if they were compared; otherwise the merged cells may
            // differ in them.
            if ((compareFlags & ColliderReductionSettings::kCompareLayer) != 0)
                merged->set_layer(model->get_layer());
            if ((compareFlags & ColliderReductionSettings::kCompareTag) != 0)
                merged->set_tag(model->get_tag());
        }
        Ref<Transform> own = merged->get_transform();
        own->SetParent(system->get_transform(), false);
        // Read after SetParent, because the parent is part of the new object's world matrix. It
        // leads from the system's space through world to the merged object's space.
        const Matrix4x4 toMerged = own->get_worldToLocalMatrix() * localToWorld;
        const ColliderBox local(toMerged.MultiplyPoint3x4(box.min), toMerged.MultiplyPoint3x4(box.max));
        if (first->kind == Brush::kBoxCollider3D)
        {
            Ref<BoxCollider> collider = merged->AddComponent<BoxCollider>();
            collider->set_center(local.get_Center());
            collider->set_size(local.get_Size());
            collider->set_isTrigger(first->isTrigger);
            collider->set_sharedMaterial(As<TarvoEngine::PhysicMaterial>(first->material));
        }
        else if (first->kind == Brush::kBoxCollider2D)
        {
            Ref<BoxCollider2D> collider = merged->AddComponent<BoxCollider2D>();
            const Vector3 center = local.get_Center();
            const Vector3 size = local.get_Size();
            collider->set_offset(Vector2(center.x, center.y));
            collider->set_size(Vector2(size.x, size.y));
            collider->set_isTrigger(first->isTrigger);
            collider->set_sharedMaterial(As<TarvoEngine::PhysicsMaterial2D>(first->material));
        }
        else
        {
            TarvoEngine::Debug::LogWarningWithContext(Strings::Format(String::NewFromUTF8(KitTexts::kColliderKindUnknown), first->kind), system);
            // Leaves before DeleteSources, so the source colliders remain and the new object has
            // none.
            return;
        }
        // Deletion comes last, when the replacing collider is complete.
        DeleteSources();
    }

    void ColliderReduction::DeleteSources()
    {
        for (int32_t i = 0; i < sources->get_Count(); ++i)
        {
            Ref<Component> source = sources->get_Item(i);
            // Fetched before the source is destroyed, since the check below still needs its
            // object.
            Ref<Transform> carrier = source->get_transform();
            // In play mode the collider goes at the end of the frame, so it
            // still keeps its object from looking empty here.
            TileKitMath::DestroyPlayAware(source);
            // A count of 1 means that just the transform is left. A tile object with one collider
            // gets there at once outside play mode; in play mode it still counts 2 here and stays.
            if (carrier->get_childCount() == 0 && carrier->get_gameObject()->GetComponents<Component>()->GetLength() == 1)
                TileKitMath::DestroyPlayAware(carrier->get_gameObject());
        }
        sources->Clear();
    }

    // Clears the references so that pooled records don't keep tiles, materials or colliders alive.
    // Emptying the taken list makes a second call do nothing, which matters because both
    // ReduceFrom and ReductionScope call this.
    void ColliderReduction::ReleaseRecords()
    {
        Ref<List<Ref<ColliderRecord>>> pool = ColliderRecordPool();
        for (int32_t i = 0; i < taken->get_Count(); ++i)
        {
            Ref<ColliderRecord> record = taken->get_Item(i);
            record->tile = nullptr;
            record->material = nullptr;
            record->source = nullptr;
            pool->Add(record);
        }
        taken->Clear();
    }
}
