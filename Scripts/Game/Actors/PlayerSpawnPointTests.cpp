// The player spawn point: the selected (or a random) character created at
// the marker under the player object name, the health meter's portrait,
// name and grade, and the start weapon of the selected character only.
#include "Scripts/Game/Actors/PlayerSpawnPoint.h"
#include "Scripts/Game/FrontEnd/FrontEndTestSupport.h"

namespace FrontEndTests
{
    using ActorTests::Describe;
    using TE::Vector3;

    // The fixture builds the health meter and the marker by hand with fields that differ per
    // character, so a test can read from the results which index was used and where a value came
    // from.
    class PlayerSpawnPointTest : public FrontEndTest
    {
    protected:
        // A meter that only shows characters (it never starts).
        void MakeMeter()
        {
            Ref<HealthMeter> meter = MakeComponent<HealthMeter>("Hud");
            // Disabling the meter before a frame runs keeps its own start-up out of the record, so
            // the entries compared later come from the spawn alone.
            meter->set_enabled(false);
            meter->portraitHolder = ImageElement("Portrait");
            meter->badgeHolder = ImageElement("Badge");
            meter->characterNameLabel = TextElement("Name");
            meter->portraitSprites = Sprites({ "portrait 0", "portrait 1", "portrait 2" });
            meter->badgeSprites = Sprites({ "badge 0", "badge 1", "badge 2" });
        }

        // Three character prefabs named "Hero <index>", each with start
        // weapon 3 and a touch damage of 10 + index, and their names.
        Ref<PlayerSpawnPoint> MakeSpawnPoint(bool randomCharacter)
        {
            Ref<TE::GameObject> holder = MakeGameObject("SpawnPoint");
            // The holder is inactive while the component is added and its fields are filled;
            // switching it on at the end lets the marker wake and start with its arrays complete.
            holder->SetActive(false);
            holder->get_transform()->set_position(Vector3(4.0f, -2.0f, 0.0f));
            holder->AddComponent<TE::SpriteRenderer>();
            Ref<PlayerSpawnPoint> point = holder->AddComponent<PlayerSpawnPoint>();
            point->randomCharacter = randomCharacter;
            // Weapon 6 differs from the prefabs' 3, so the player's weapon shows whether the
            // marker replaced it.
            point->startWeapon = 6;
            point->characterPrefabs = Array<Ref<TE::GameObject>>::New(3);
            point->characterNames = Array<Ref<String>>::New(3);
            const char* const names[] = { "Ann", "Bo", "Cy" };
            for (int32_t i = 0; i < 3; ++i)
            {
                Ref<Player> prefab = MakePlayer([&](const Ref<Player>& p) {
                    p->startWeapon = 3;
                    // Damages 10, 11 and 12 are carried into the copy and identify its prefab even
                    // after the object has been renamed.
                    p->touchDamage = 10 + i;
                    // Copying a prefab reads the native object behind each
                    // of its references, and a stand-in has none.
                    p->muzzleFlash = Ref<TE::ParticleSystem>();
                    p->hurtSource = Ref<TE::AudioSource>();
                });
                prefab->get_gameObject()->set_name(Text(("Hero " + std::to_string(i)).c_str()));
                point->characterPrefabs->Set(i, prefab->get_gameObject());
                point->characterNames->Set(i, Text(names[i]));
            }
            holder->SetActive(true);
            return point;
        }
    };

    TEST_F(PlayerSpawnPointTest, TheCharacterAppearsAtTheMarkerAsThePlayerAndOnlyTheSelectedOneGetsTheStartWeapon)
    {
        for (const bool randomCharacter : { false, true })
        {
            FreshPreferences();
            SetPref(GameTexts::kSelectedCharacterKey, 1);
            // Levels run against the index: characters 0, 1 and 2 have levels 2, 1 and 0. For
            // index 0 or 2 the badge is therefore right only if it follows the level.
            for (int32_t i = 0; i < 3; ++i)
                SetPref(CharacterKey(i, GameTexts::kCharacterLevelSuffix), 2 - i);
            Ui() = UiRecord();
            MakeMeter();
            Ref<PlayerSpawnPoint> point = MakeSpawnPoint(randomCharacter);
            RunFor(0.04, 0.02);

            // The random pass reads back the index that the marker drew, and every expectation
            // below is derived from it.
            const int32_t index = randomCharacter ? point->randomIndex : 1;
            if (randomCharacter)
            {
                EXPECT_NE(1, index) << "the seeded draw is another character than the selected one, so the case tells them apart";
            }
            Ref<Player> player = Player::get_Instance();
            ASSERT_TRUE(player) << randomCharacter;
            EXPECT_EQ(GameTexts::kPlayerObjectName, Utf8(player->get_gameObject()->get_name()));
            EXPECT_EQ(10 + index, player->touchDamage) << "the prefab of the index";
            EXPECT_EQ(Describe(Vector3(4.0f, -2.0f, 0.0f)), Describe(player->get_transform()->get_position()));
            EXPECT_FALSE(point->GetComponent<TE::Renderer>()->get_enabled()) << "the marker hides";
            const char* const names[] = { "Ann", "Bo", "Cy" };
            // Comparing the whole list also fixes the order, portrait then name then badge, and
            // fails on an additional entry.
            EXPECT_EQ((std::vector<std::string>{ "image Portrait = portrait " + std::to_string(index), std::string("text Name = ") + names[index],
                          "image Badge = badge " + std::to_string(2 - index) }),
                Ui().Starting("")) << randomCharacter;
            const int32_t weapon = randomCharacter ? 3 : 6;
            EXPECT_EQ(weapon, Player::statics.currentWeapon) << randomCharacter;
            EXPECT_EQ(weapon, player->defaultWeapon) << randomCharacter;

            // Immediate destruction takes effect before the next pass begins, so the player found
            // there is the one its own marker created.
            TE::Object::DestroyImmediate(player->get_gameObject());
            TE::Object::DestroyImmediate(point->get_gameObject());
            ResetPlayerRecord();
        }
    }
}
