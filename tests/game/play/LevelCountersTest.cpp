/*
 * Checks the ways in which kills complete a gun level: a counter over a container of enemies, a
 * group that counts down, and a creature that loses health by hits. Each test adds its own objects
 * to the fixture's scene as JSON, loads it, then calls the components directly and reads the
 * manager's status. Creature tests also need their asset library added before the load.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/anim/Animation.h"
#include "engine/audio/AudioSource.h"
#include "game/core/PrefKeys.h"
#include "game/play/CheckHealth.h"
#include "game/play/DeathCounter.h"
#include "game/play/EnemyHealth.h"
#include "game/play/MultipleKill.h"
#include "tests/game/play/GunLevelFixture.h"

namespace ff::game::test {
namespace {

// Creature refers to both ids by text, so they have to stay the same in the two places.
constexpr const char* kCreatureLibrary = R"({"assets": [
    {"id": "counterstest/Death", "kind": "AnimationClip", "fields": {"name": "Death", "length": 1, "wrapMode": "ClampForever"}},
    {"id": "counterstest/Howl", "kind": "AudioClip", "fields": {"definition": "tone freq 300 seconds 0.3"}}
]})";

// A creature that can be hit: its health, death flag, death clip and voice.
std::string Creature(const std::string& name, float health, bool multipleKill) {
    // Nothing plays by itself here: the animation and the audio source both start silent, and the
    // source has no clip. Whatever a test finds playing was therefore started by the death.
    return R"({"name": ")" + name + R"(", "components": [
        {"type": "CheckHealth", "fields": {"health": )" +
           std::to_string(health) + R"(, "DoMultipleKill": )" + (multipleKill ? "true" : "false") +
           R"(, "deathSound": "counterstest/Howl"}},
        {"type": "EnemyHealth"},
        {"type": "Animation", "fields": {"clips": ["counterstest/Death"], "playAutomatically": false}},
        {"type": "AudioSource", "fields": {"playOnAwake": false}}]})";
}

// The fixture puts the joining comma in front, so the text has to be one or more JSON objects
// separated by commas, with none at either end.
GunLevelOptions WithObjects(std::string objects) {
    GunLevelOptions o;
    o.extraObjects = std::move(objects);
    return o;
}

// Four enemies read 4/0 at start; the fourth kill completes the level and reads 4/4.
TEST(LevelKillsTest, TheDeathCounterCompletesOnTheLastOfItsEnemies) {
    // EnemiesText and CounterHud name the same object, which starts inactive. Finding it active
    // after the load shows that the counter switched it on.
    GunLevelWorld w(WithObjects(R"({"name": "Kills", "components": [{"type": "DeathCounter", "fields": {
        "EnemiesContainer": "/Enemies", "EnemiesText": "/KillsCanvas/Kills", "CounterHud": "/KillsCanvas/Kills"}}]},
      {"name": "Enemies", "children": [{"name": "E1"}, {"name": "E2"}, {"name": "E3"}, {"name": "E4"}]},
      {"name": "KillsCanvas", "components": [{"type": "Canvas"}], "children": [
        {"name": "Kills", "active": false, "components": [{"type": "Text"}]}]})"));
    // The kill text lives outside the fixture's HUD, which the completion hides.
    ASSERT_TRUE(w.Load()) << w.hw().errors();
    DeathCounter& counter = *w.hw().Get<DeathCounter>("/Kills");
    Text& text = *w.hw().Get<Text>("/KillsCanvas/Kills");
    EXPECT_EQ(text.text, "4/0");
    EXPECT_TRUE(w.Active("/KillsCanvas/Kills"));
    // The status is checked after each of the first three kills, so a completion that comes too
    // early is reported with its kill number.
    for (int kill = 1; kill <= 3; ++kill) {
        counter.OnDeathCount();
        EXPECT_EQ(w.manager().gameStatus, GameStatus::GamePlaying) << kill;
    }
    counter.OnDeathCount();
    EXPECT_EQ(text.text, "4/4");
    EXPECT_EQ(w.manager().gameStatus, GameStatus::LevelComplete);
}

// A group of three: the third kill completes, later kills change nothing that shows.
TEST(LevelKillsTest, AGroupOfThreeCompletesOnTheThirdKillOnce) {
    GunLevelWorld w(WithObjects(R"({"name": "Pack", "components": [{"type": "MultipleKill"}], "children": [
        {"name": "A"}, {"name": "B"}, {"name": "C"}]})"));
    // Starts the cash from zero, so the amount read at the end comes from the completion alone.
    w.SetPref(keys::Cash, 0);
    ASSERT_TRUE(w.Load()) << w.hw().errors();
    MultipleKill& pack = *w.hw().Get<MultipleKill>("/Pack");
    // KillCount holds the kills still to come, not those made: it starts at the number of
    // children, 3 here, and falls with each kill.
    EXPECT_EQ(pack.KillCount, 3);
    EXPECT_EQ(MultipleKill::instance.get(), &pack);
    pack.OnKill();
    pack.OnKill();
    EXPECT_EQ(w.manager().gameStatus, GameStatus::GamePlaying);
    pack.OnKill();
    EXPECT_EQ(w.manager().gameStatus, GameStatus::LevelComplete);
    // One kill more than the group has. The saved values below must still be those of a single
    // completion.
    pack.OnKill();
    w.hw().RunFor(3);
    EXPECT_EQ(w.Pref(keys::Cash), 100);  // one completion, no coins
    EXPECT_EQ(w.Pref(keys::Level_Number), 2);
}

// The cases fit a hit of 10: 30 goes 20, 10, 0 and dies on the third, while 25 goes 15, 5, -5 and
// dies on the third as well.
struct HealthCase {
    float health;
    int dyingHit;  // the hit that kills
};

class CreatureHealthTest : public ::testing::TestWithParam<HealthCase> {};

// 30 dies on the third hit, and so does 25 (it passes below zero on that hit); the death
// plays, sounds and completes once, and later hits do nothing.
TEST_P(CreatureHealthTest, DiesOnTheHitThatEmptiesItsHealthOnce) {
    const HealthCase c = GetParam();
    GunLevelWorld w(WithObjects(Creature("Wolf", c.health, false)));
    // AddLibrary returns the problems it found, so an empty list means that the clip and the sound
    // were taken in.
    ASSERT_TRUE(w.hw().AddLibrary("library/counterstest.json", kCreatureLibrary).empty()) << w.hw().errors();
    ASSERT_TRUE(w.Load()) << w.hw().errors();
    CheckHealth& health = *w.hw().Get<CheckHealth>("/Wolf");
    EnemyHealth& flag = *w.hw().Get<EnemyHealth>("/Wolf");
    // Stops one hit short of the deadly one. For health 10 or 5 it does not run at all, and the
    // checks below see an untouched creature.
    for (int hit = 1; hit < c.dyingHit; ++hit)
        health.onHealhtCheck();
    EXPECT_FALSE(flag.isDead);
    EXPECT_EQ(w.manager().gameStatus, GameStatus::GamePlaying);
    health.onHealhtCheck();
    w.hw().Step();
    EXPECT_TRUE(flag.isDead);
    EXPECT_TRUE(w.hw().Get<Animation>("/Wolf")->IsPlaying("Death"));
    AudioSource& voice = *w.hw().Get<AudioSource>("/Wolf");
    // The source began without a clip, so this match shows that the death put the creature's own
    // deathSound into it.
    EXPECT_EQ(voice.clip.get(), w.hw().assets().Find("counterstest/Howl"));
    EXPECT_TRUE(voice.isPlaying());
    EXPECT_EQ(w.manager().gameStatus, GameStatus::LevelComplete);
    // Taken after the death, and possibly below zero, so the later hits are compared with this
    // value and not with 0.
    const float left = health.health;
    health.onHealhtCheck();
    health.onHealhtCheck();
    EXPECT_EQ(health.health, left);
    // A second run of the death would add another matching log line, even if the health stayed the
    // same.
    EXPECT_EQ(w.hw().log().Count("dead"), 1u);
    EXPECT_EQ(w.hw().errors(), "");
}

// 30 and 10 land exactly on zero and 25 and 5 pass it, so both ways of running out are covered,
// with and without earlier hits.
INSTANTIATE_TEST_SUITE_P(Healths, CreatureHealthTest,
                         ::testing::Values(HealthCase{30, 3}, HealthCase{25, 3}, HealthCase{10, 1}, HealthCase{5, 1}));

// A creature of a group counts one kill of the group instead of completing the level.
TEST(CreatureHealthGroupTest, AGroupCreatureCountsTowardsItsGroup) {
    // Health 10 makes one hit deadly for each creature, so two hits empty the group.
    GunLevelWorld w(WithObjects(R"({"name": "Pack", "components": [{"type": "MultipleKill"}], "children": [)" +
                                Creature("A", 10, true) + ", " + Creature("B", 10, true) + "]}"));
    ASSERT_TRUE(w.hw().AddLibrary("library/counterstest.json", kCreatureLibrary).empty()) << w.hw().errors();
    ASSERT_TRUE(w.Load()) << w.hw().errors();
    // No frame is run between the hit and the checks: the group's count and the level status
    // change within the call itself.
    w.hw().Get<CheckHealth>("/Pack/A")->onHealhtCheck();
    EXPECT_EQ(w.hw().Get<MultipleKill>("/Pack")->KillCount, 1);
    EXPECT_EQ(w.manager().gameStatus, GameStatus::GamePlaying);
    w.hw().Get<CheckHealth>("/Pack/B")->onHealhtCheck();
    EXPECT_EQ(w.manager().gameStatus, GameStatus::LevelComplete);
}

}  // namespace
}  // namespace ff::game::test
