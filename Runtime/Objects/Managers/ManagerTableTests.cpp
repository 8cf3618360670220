// The manager table: slot classes by name, names of global managers, and
// slots cleared when their manager is destroyed.
#include <gtest/gtest.h>
#include "Runtime/Objects/BaseClasses/ObjectDestruction.h"
#include "Runtime/Objects/Managers/ManagerTable.h"
#include "Runtime/Objects/Managers/TagManager.h"
#include "Runtime/Objects/Types/ClassTable.h"

namespace
{
    // Saves the table and puts it back afterwards.
    class ManagerTableTest : public ::testing::Test
    {
    protected:
        void SetUp() override { m_Saved = GetManagerTable(); }
        void TearDown() override { GetManagerTable() = m_Saved; }

    private:
        ManagerTable m_Saved;
    };

    TEST_F(ManagerTableTest, SlotClassesAreFoundByExactName)
    {
        struct Row
        {
            int32_t slot;
            const TypeRecord* type;
        };
        const Row rows[] = {
            { 0, &TypeRecords::PlayerSettings }, { 1, &TypeRecords::InputManager }, { 2, &TypeRecords::TagManager },
            { 5, &TypeRecords::MonoManager }, { 10, &TypeRecords::BuildSettings }, { 19, &TypeRecords::RuntimeInitializeOnLoadManager },
            { 24, &TypeRecords::PerformanceReportingManager }, { 26, &TypeRecords::RenderSettings }, { 27, &TypeRecords::LightmapSettings },
            // No class is registered under these slots' names.
            { 15, nullptr }, { 17, nullptr }, { 18, nullptr }, { 23, nullptr }, { 25, nullptr }, { 28, nullptr },
        };
        // Start-up looked the classes up; a second lookup gives the same.
        for (int pass = 0; pass < 2; ++pass)
        {
            for (const Row& row : rows)
                EXPECT_EQ(row.type, GetManagerTable().classes[row.slot]) << row.slot;
            InitializeManagerTableClasses();
        }
    }

    TEST_F(ManagerTableTest, DestroyingAManagerClearsEverySlotHoldingIt)
    {
        TagManager* tags = static_cast<TagManager*>(Object::Produce(&TypeRecords::TagManager, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(nullptr, tags);
        EXPECT_STREQ("TagManager", tags->GetName());
        SetManager(kTagManagerSlot, tags);
        SetManager(kFirstLevelManagerSlot, tags);
        EXPECT_TRUE(HasManager(kTagManagerSlot));
        EXPECT_EQ(tags, GetTagManager());
        EXPECT_EQ(tags, GetManagerByIndex(kFirstLevelManagerSlot));

        DestroySingleObject(tags);
        EXPECT_EQ(nullptr, GetGlobalManager(kTagManagerSlot));
        EXPECT_EQ(nullptr, GetGlobalManager(kFirstLevelManagerSlot));
        EXPECT_FALSE(HasManager(kTagManagerSlot));
        EXPECT_TRUE(IsGameWorldRunning());
    }
}
