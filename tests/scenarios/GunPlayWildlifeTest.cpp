#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/Screen.h"
#include "game/core/PrefKeys.h"
#include "game/core/SceneCatalogue.h"
#include "game/creatures/AILook.h"
#include "game/creatures/AILookUpdated.h"
#include "game/creatures/Animal_AI.h"
#include "game/creatures/CustomLookAt.h"
#include "game/creatures/DroneAI.h"
#include "game/creatures/SmoothLookAt.h"
#include "tests/support/HeadlessWorld.h"

namespace ff::game {
namespace {

// The gun level at a saved level, with the level's wildlife.
struct Wild {
    HeadlessWorld w;
    std::string root;
    GameObject* wildlife = nullptr;

    explicit Wild(int level) {
        w.world().GetSystem<ScreenSize>().Set(540, 960);
        w.world().prefs().SetInt(keys::FirstPlay, 1);
        w.world().prefs().SetInt(keys::Demo, 1);
        w.world().prefs().SetInt(keys::Level_Number, level);
        EXPECT_TRUE(w.Load(std::string(scenes::kGunPlay))) << w.errors();
        root = "/Levels/GunLevels/Level" + std::to_string(level);
        wildlife = w.Find(root + "/Wildlife");
    }
    template <class T>
    std::vector<T*> All() const {
        return wildlife != nullptr ? wildlife->GetComponentsInChildren<T>() : std::vector<T*>{};
    }
};

bool InsideTheBounds(const Vector3& p) {
    return p.x > -30 && p.x < 30 && p.z > -20 && p.z < 40;
}

// In each level that has them, the animals roam the mesh baked from the shared ground and
// the level's own obstacles when the level came on, the drones fly their boxes and the
// aimers find what they aim at; nothing is logged above info.
TEST(GunPlayWildlifeTest, EachLevelsWildlifeComesAliveOnItsOwnGround) {
    struct Case {
        int level;
        int animals, drones, aimers;
    };
    int flights = 0;
    const Case cases[] = {{1, 1, 0, 1}, {2, 2, 1, 0}, {4, 0, 1, 1}, {5, 1, 0, 0}, {7, 1, 0, 0}, {8, 0, 1, 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        Wild l(c.level);
        ASSERT_NE(l.wildlife, nullptr);
        EXPECT_FALSE(l.w.world().GetSystem<NavMeshSystem>().empty());
        std::vector<Vector3> starts;
        for (Animal_AI* a : l.All<Animal_AI>()) starts.push_back(a->transform().position());
        std::vector<Vector3> droneStarts;
        for (DroneAI* d : l.All<DroneAI>()) droneStarts.push_back(d->transform().position());
        // Long enough for several decisions: a drone that only drew hovers stays where it is.
        std::vector<DroneAI*> drones = l.All<DroneAI>();
        std::vector<int> decisions(drones.size(), 0);
        std::vector<bool> flew(drones.size(), false);
        std::vector<Vector3> targets(drones.size());
        for (int frame = 0; frame < 800; ++frame) {
            l.w.Step(0.02);
            for (std::size_t i = 0; i < drones.size(); ++i) {
                flew[i] = flew[i] || drones[i]->state == 0;
                if (drones[i]->targetPosition != targets[i]) ++decisions[i];
                targets[i] = drones[i]->targetPosition;
            }
        }

        const std::vector<Animal_AI*> animals = l.All<Animal_AI>();
        ASSERT_EQ(static_cast<int>(animals.size()), c.animals);
        for (std::size_t i = 0; i < animals.size(); ++i) {
            const Vector3 at = animals[i]->transform().position();
            EXPECT_TRUE(animals[i]->myNavAgent->isOnNavMesh()) << animals[i]->gameObject().path();
            EXPECT_GT(Vector3::Distance(at, starts[i]), 1) << animals[i]->gameObject().path() << " roams";
            EXPECT_TRUE(InsideTheBounds(at));
            EXPECT_NEAR(at.y, 0, 0.3f) << "on the ground";
            EXPECT_TRUE(animals[i]->Player);
        }
        ASSERT_EQ(static_cast<int>(drones.size()), c.drones);
        for (std::size_t i = 0; i < drones.size(); ++i) {
            const DroneAI& d = *drones[i];
            const Vector3 at = d.transform().position();
            EXPECT_GE(decisions[i], 4);
            if (flew[i]) {
                EXPECT_GT(Vector3::Distance(at, droneStarts[i]), 0.5f);
                ++flights;
            }
            EXPECT_GT(at.y, 2) << "airborne";
            EXPECT_TRUE(InsideTheBounds(at));
            EXPECT_GE(d.targetPosition.x, d.minPositionX + 2);
            EXPECT_LE(d.targetPosition.x, d.maxPostionX + 4);
        }
        int aimers = 0;
        GameObject* player = FindWithTag("Player");
        for (AILook* a : l.All<AILook>()) {
            if (!a->enabled()) continue;
            ++aimers;
            EXPECT_EQ(a->target.get(), player);
        }
        for (AILookUpdated* a : l.All<AILookUpdated>()) aimers += a->enabled() ? 1 : 0;
        for (CustomLookAt* a : l.All<CustomLookAt>()) {
            if (!a->enabled()) continue;
            ++aimers;
            EXPECT_TRUE(a->target);
        }
        for (SmoothLookAt* a : l.All<SmoothLookAt>()) aimers += a->target ? 1 : 0;
        EXPECT_EQ(aimers, c.aimers);
        EXPECT_EQ(l.w.log().Count(LogLevel::Warning), 0u);
        EXPECT_EQ(l.w.errors(), "");
    }
    EXPECT_GE(flights, 1);
}

// The marsh's dyke joined the mesh when the level came on: its crest is walkable ground
// three quarters of a metre up, which the boar's body leans to as it crosses.
TEST(GunPlayWildlifeTest, TheMarshDykeIsGroundTheBoarCanWalkAndLeanOn) {
    Wild l(7);
    l.w.Step(0.02);
    NavMeshHit crest, flat;
    ASSERT_TRUE(NavMesh::SamplePosition({13, 2, 9}, crest, 3, 1));
    EXPECT_GT(crest.position.y, 0.6f);
    ASSERT_TRUE(NavMesh::SamplePosition({22, 2, 9}, flat, 3, 1));
    EXPECT_LT(flat.position.y, 0.2f);

    Animal_AI& boar = *l.w.Get<Animal_AI>(l.root + "/Wildlife/Boar");
    boar.myNavAgent->Warp({11.5f, 0.5f, 9});
    boar.myNavAgent->SetDestination({11.5f, 0.5f, 12});
    l.w.Step(0.02, 5);
    EXPECT_GT(Vector3::Angle(boar.transform().up(), Vector3::up), 10) << "leaning to the slope";
}

// On the pasture the player startles a boar: it runs for the thicket at full speed, and is
// calm again on reaching it or five seconds later.
TEST(GunPlayWildlifeTest, ThePastureBoarRunsForTheThicketWhenThePlayerComesClose) {
    Wild l(2);
    l.w.RunFor(1);
    Animal_AI& boar = *l.w.Get<Animal_AI>(l.root + "/Wildlife/Boar");
    GameObject* player = FindWithTag("Player");
    ASSERT_NE(player, nullptr);
    const Vector3 thicket = l.w.Find(l.root + "/Wildlife/Thicket")->transform().position();
    const float before = Vector3::Distance(boar.transform().position(), thicket);
    player->transform().SetPosition(boar.transform().position() + Vector3{1.5f, 0.1f, 0});
    l.w.Step(0.02, 2);
    EXPECT_TRUE(boar.IsInRadar);
    EXPECT_TRUE(l.w.log().Contains("Dushman baba"));
    l.w.RunFor(2.5);
    EXPECT_TRUE(boar.IsInRadar);
    EXPECT_LT(Vector3::Distance(boar.transform().position(), thicket), before - 10) << "running at 7 m/s";
    l.w.RunFor(2.6);
    EXPECT_FALSE(boar.IsInRadar);
    EXPECT_FLOAT_EQ(boar.myNavAgent->speed, 3.5f);
}

}  // namespace
}  // namespace ff::game
