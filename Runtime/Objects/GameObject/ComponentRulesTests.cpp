/*
 * Checks the rule queries against the real tables, not a made-up set of rules. Each table-driven
 * test walks a list of classes with their expected answers and prints the class name on a failure.
 * The tests need the containers created and the type table built beforehand, since the queries
 * would otherwise answer with empty sets.
 */
#include "Runtime/Objects/GameObject/ComponentRules.h"
#include <gtest/gtest.h>
#include <vector>
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
bool Contains(const ComponentClassSet& set, const TypeRecord& type)
{
    return set.count(&type) != 0;
}

// The expected list is the complete set for the class, without repeats, because its length is
// compared too.
struct RuleCase
{
    const TypeRecord* type;
    std::vector<const TypeRecord*> expected;
};

TEST(ComponentRules, RequirementsHoldForDerivedClassesToo)
{
    const RuleCase cases[] = {
        { &TypeRecords::TextMesh, { &TypeRecords::Transform, &TypeRecords::MeshRenderer } },
        // Collider's row reaches its concrete classes.
        { &TypeRecords::CharacterController, { &TypeRecords::Transform } },
        // Renderer's row reaches every renderer.
        { &TypeRecords::SpriteRenderer, { &TypeRecords::Transform } },
        { &TypeRecords::GUILayer, { &TypeRecords::Camera } },
        { &TypeRecords::Canvas, { &TypeRecords::RectTransform } },
        { &TypeRecords::GameObject, {} },
        { &TypeRecords::Transform, {} },
    };
    for (const RuleCase& c : cases)
    {
        const ComponentClassSet& set = GetRequiredComponents(c.type);
        // Equal size plus membership of each expected class proves the sets equal, so an extra
        // class in the table fails as well.
        EXPECT_EQ(c.expected.size(), set.size()) << c.type->className;
        for (const TypeRecord* required : c.expected)
            EXPECT_TRUE(Contains(set, *required)) << c.type->className << " needs " << required->className;
    }
}

TEST(ComponentRules, ConflictsAreOneWayPairsThatReachDerivedClasses)
{
    // BoxCollider has no conflict row of its own; its two classes come from Collider's two rows.
    // MeshRenderer's single entry shows that a set holds only the second classes of its own rows.
    const RuleCase cases[] = {
        { &TypeRecords::SpriteRenderer, { &TypeRecords::MeshFilter, &TypeRecords::MeshRenderer } },
        { &TypeRecords::MeshFilter, { &TypeRecords::TextMesh, &TypeRecords::SpriteRenderer } },
        { &TypeRecords::MeshRenderer, { &TypeRecords::SpriteRenderer } },
        { &TypeRecords::BoxCollider, { &TypeRecords::Rigidbody2D, &TypeRecords::Collider2D } },
        { &TypeRecords::BoxCollider2D, { &TypeRecords::Rigidbody, &TypeRecords::Collider } },
        { &TypeRecords::Camera, {} },
    };
    for (const RuleCase& c : cases)
    {
        const ComponentClassSet& set = GetConflictingComponents(c.type);
        EXPECT_EQ(c.expected.size(), set.size()) << c.type->className;
        for (const TypeRecord* conflicting : c.expected)
            EXPECT_TRUE(Contains(set, *conflicting)) << c.type->className << " against " << conflicting->className;
    }
}

TEST(ComponentRules, SetsAreOrderedByRecordAndNullHasNone)
{
    const ComponentClassSet& set = GetRequiredComponents(&TypeRecords::TextMesh);
    // Stops the test on a wrong size, since reading the first and last element of an empty set
    // would be undefined.
    ASSERT_EQ(2u, set.size());
    EXPECT_LT(*set.begin(), *set.rbegin());
    EXPECT_TRUE(GetRequiredComponents(nullptr).empty());
    EXPECT_TRUE(GetConflictingComponents(nullptr).empty());
}

TEST(ComponentRules, MultipleAllowedComparesExactRecords)
{
    // CharacterController is false because it has no entry of its own in the list.
    const struct
    {
        const TypeRecord* type;
        bool allowed;
    } cases[] = {
        { &TypeRecords::BoxCollider, true },
        { &TypeRecords::MeshCollider, true },
        { &TypeRecords::AudioSource, true },
        { &TypeRecords::MonoBehaviour, true },
        { &TypeRecords::BoxCollider2D, true },
        // Its concrete classes are listed, the base is not.
        { &TypeRecords::Collider, false },
        { &TypeRecords::CharacterController, false },
        { &TypeRecords::Rigidbody, false },
        { &TypeRecords::Transform, false },
        { nullptr, false },
    };
    // The null row has no class name to print, so the message tests for it first.
    for (const auto& c : cases)
        EXPECT_EQ(c.allowed, IsMultipleComponentAllowed(c.type)) << (c.type != nullptr ? c.type->className : "null");
}
}
