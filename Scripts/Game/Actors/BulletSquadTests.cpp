// The bullets that hurt the squad: a blast passes a captive by and reaches
// a free sidekick through its class.
#include <string>
#include "Scripts/Game/Actors/Bullet.h"
#include "Scripts/Game/Actors/DamageKinds.h"
#include "Scripts/Game/Actors/Sidekick.h"
#include "Scripts/Game/Pooling/PrefabPool.h"
#include "Scripts/Game/Actors/SidekickTestSupport.h"

namespace
{
    using namespace SidekickTests;

    TEST_F(SidekickTest, ASquadHurtingBlastPassesACaptiveByAndHurtsAFreeSidekick)
    {
        struct Case { const char* name; bool captive; bool freed; int32_t health; };
        const Case cases[] = {
            { "a waiting captive", true, false, 10 },
            { "a freed captive", true, true, 10 },
            { "a free sidekick", false, false, 7 },
        };
        float x = 0.0f;
        for (const Case& c : cases)
        {
            x += 10.0f;
            Ref<Sidekick> sidekick = MakeSidekick(Vector3(x, 0.0f, 0.0f), [&](const Ref<Sidekick>& s) { s->captive = c.captive; });
            RunFor(0.02, 0.02);
            sidekick->freed = c.freed;
            // An enemy's grenade, its collider open over the sidekick.
            Ref<Bullet> blast = MakeComponent<Bullet>("Blast");
            blast->set_enabled(false);
            blast->damage = 3;
            blast->fuse = true;
            blast->damagesPlayerAndSidekicks = true;
            blast->ownerKind = DamageKinds::kArmedEnemyOwner;
            blast->SetOwnerTag();
            blast->OnTriggerEnter(sidekick->GetComponent<TE::Collider>());
            EXPECT_EQ(c.health, sidekick->health) << c.name;
        }
    }
}
