/*
 * Loads scenes made by code, and checks what survives a load, what the finds see, and how objects
 * are copied and reparented. The fixture gives the world's source a builder function for each
 * scene name. LoadScene only asks for a load, which happens in the following Step, so the tests
 * call the two in turn before they look at the result. The copy tests work with Holder, whose
 * reflected fields are compared one by one with those of the original.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"

namespace ff {
namespace {

using test::Trace;

// A persistent manager as the game writes them: it survives loads and keeps one instance.
class Keeper : public Behaviour {
public:
    static inline Ref<Keeper> instance{"Keeper.instance"};
    void Awake() override {
        // The reference reads false once its object is destroyed, so a later Keeper can take the
        // place of one that is gone. While the first one lives, a newcomer removes its whole
        // object and leaves before it can publish itself.
        if (instance) {
            Trace().push_back("duplicate destroyed");
            Destroy(&gameObject());
            return;
        }
        instance = this;
        DontDestroyOnLoad(&gameObject());
    }
};

class Listener : public Behaviour {
public:
    void Start() override {
        // Passing this ties the subscription to the component: it ends when the component goes,
        // without an explicit removal.
        world().scenes().AddSceneLoadedListener([](Scene& s) { Trace().push_back("loaded " + s.name()); },
                                                this);
    }
};

// Both objects are made directly in the scene being built, not in the active one. The tag is how
// the tests find the level object.
void BuildLevel(World& w, Scene& s) {
    w.NewObject("Keeper", &s, nullptr)->AddComponent<Keeper>();
    w.NewObject("Level", &s, nullptr)->SetTag("Win");
}

struct SceneFixture : ::testing::Test {
    test::CoreWorld w;
    void SetUp() override {
        // The static outlives the world of the test before, so it is emptied before any Keeper
        // wakes.
        Keeper::instance = nullptr;
        // The order of these two calls gives the build indices: "Menu" is 0 and "Level" is 1.
        w.source->Add("Menu", [](World& world, Scene& s) { world.NewObject("MenuRoot", &s, nullptr); });
        w.source->Add("Level", BuildLevel);
    }
};

TEST_F(SceneFixture, LoadByNameAndIndexTakesEffectNextFrame) {
    w.world.scenes().LoadScene("Level");
    // The request alone changes nothing: the unnamed scene the world began with is still active.
    EXPECT_EQ(w.world.activeScene().name(), "");
    w.Step();
    EXPECT_EQ(w.world.activeScene().name(), "Level");
    EXPECT_EQ(w.world.activeScene().buildIndex(), 1);
    w.world.scenes().LoadScene(0);
    w.Step();
    EXPECT_EQ(Scenes::activeSceneName(), "Menu");
    EXPECT_NE(w.world.Find("/MenuRoot"), nullptr);
}

TEST_F(SceneFixture, UnknownScenesAreLoggedAndTheCurrentSceneStays) {
    w.world.scenes().LoadScene("Menu");
    w.Step();
    w.world.scenes().LoadScene("Nowhere");
    // Only indices 0 and 1 exist. A bad index is treated like a bad name: logged, with the scene
    // left as it is.
    w.world.scenes().LoadScene(7);
    w.Step();
    EXPECT_EQ(w.world.activeScene().name(), "Menu");
    EXPECT_TRUE(w.log.Contains("Scene 'Nowhere' couldn't be loaded because it is not in the build list"));
    EXPECT_TRUE(w.log.Contains("build index 7"));
}

TEST_F(SceneFixture, RefsToSceneObjectsGoEmptyWhenTheSceneUnloads) {
    w.world.scenes().LoadScene("Level");
    w.Step();
    Ref<GameObject> level(w.world.FindWithTag("Win"));
    ASSERT_TRUE(level);
    w.world.scenes().LoadScene("Menu");
    w.Step();
    EXPECT_FALSE(level);
    // Using an emptied reference throws instead of reaching a freed object.
    EXPECT_THROW(level->SetActive(false), MissingReference);
}

TEST_F(SceneFixture, PersistentObjectSurvivesAndALaterCopyDestroysItself) {
    w.world.scenes().LoadScene("Level");
    w.Step();
    Keeper* first = Keeper::instance.get();
    ASSERT_NE(first, nullptr);
    // Put on the Keeper's object because that object survives the load, and the listener has to be
    // there when the next scene arrives.
    first->gameObject().AddComponent<Listener>();
    w.Step();                             // the listener subscribes in Start
    w.world.scenes().LoadScene("Level");  // the new scene brings a second Keeper
    w.Step();
    EXPECT_EQ(Keeper::instance.get(), first);
    EXPECT_EQ(w.world.FindObjectsOfType<Keeper>().size(), 1u);
    // The second Keeper wakes while its scene is being built, hence before the listeners are told.
    // "loaded Level" appears once since the first load came before the subscription.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"duplicate destroyed", "loaded Level"}));
    // Compares the addresses of the names and not their text, so it holds only if both are the
    // name of the very same scene.
    EXPECT_EQ(&first->gameObject().scene()->name(), &w.world.persistentScene().name());

    // The listener goes with its owner.
    Destroy(&first->gameObject());
    w.Step();
    w.world.scenes().LoadScene("Menu");
    w.Step();
    // Still the two entries from before: loading "Menu" reached no listener.
    EXPECT_EQ(Trace().size(), 2u);
}

TEST_F(SceneFixture, DontDestroyOnLoadOfAChildKeepsItsRootAndWarns) {
    w.world.scenes().LoadScene("Menu");
    w.Step();
    GameObject* root = w.world.Find("/MenuRoot");
    GameObject* child = w.world.CreateGameObject("Child", &root->transform());
    Ref<GameObject> kept(child);
    DontDestroyOnLoad(child);
    EXPECT_TRUE(w.log.Contains("only works for root objects"));
    w.world.scenes().LoadScene("Level");
    w.Step();
    // The child outlives its scene although the call was made on an object that is not a root.
    EXPECT_TRUE(kept);
}

TEST_F(SceneFixture, FindsSeeOnlyActiveObjects) {
    w.world.scenes().LoadScene("Level");
    w.Step();
    GameObject* level = w.world.FindWithTag("Win");
    GameObject* deep = w.world.CreateGameObject("Deep", &level->transform());
    EXPECT_EQ(w.world.Find("/Level/Deep"), deep);
    // A bare name is matched at any depth, while a leading slash starts at the root objects.
    EXPECT_EQ(w.world.Find("Deep"), deep);
    // Deep itself stays switched on. It drops out of the finds because its parent is inactive.
    level->SetActive(false);
    EXPECT_EQ(w.world.Find("Deep"), nullptr);
    EXPECT_EQ(FindWithTag("Win"), nullptr);
    EXPECT_EQ(w.world.FindObjectOfType<Keeper>(true), Keeper::instance.get());
}

// ---- copies -----------------------------------------------------------------------------

class Holder : public Behaviour {
    FF_CLASS(Holder, Behaviour)
public:
    float speed = 1;
    std::vector<int> counts;
    Ref<GameObject> inside;
    Ref<Transform> outside;
    Ref<Holder> self;
    int notReflected = 0;
    void Awake() override {
        Trace().push_back("Holder.Awake at " + std::to_string(transform().position().x));
    }
};
FF_REGISTER(Holder) {
    t.FF_FIELD(speed)
        .FF_FIELD(counts)
        .FF_FIELD(inside)
        .FF_FIELD(outside)
        .FF_FIELD(self);
}

TEST(Instantiate, CopiesFieldsChildrenAndRemapsInnerReferences) {
    test::CoreWorld w;
    GameObject* world = w.world.CreateGameObject("Outside");
    GameObject* original = w.world.CreateGameObject("Enemy");
    original->SetTag("Enemy");
    GameObject* eye = w.world.CreateGameObject("Eye", &original->transform());
    eye->transform().SetLocalPosition({0, 2, 0});
    auto* h = original->AddComponent<Holder>();
    h->speed = 4;
    h->counts = {1, 2};
    h->inside = eye;
    h->outside = &world->transform();
    h->self = h;
    h->notReflected = 9;
    // Adding the component above already woke the original, and its entry would otherwise stand
    // before the one from the copy.
    Trace().clear();

    GameObject* copy = Instantiate(*original, Vector3{5, 0, 0}, Quaternion::identity());
    EXPECT_EQ(Trace(), std::vector<std::string>{"Holder.Awake at 5.000000"});  // placed before Awake
    auto* c = copy->GetComponent<Holder>();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(copy->name(), "Enemy");
    EXPECT_EQ(copy->tag(), "Enemy");
    EXPECT_EQ(c->speed, 4);
    EXPECT_EQ(c->counts, (std::vector<int>{1, 2}));
    // The original holds 9. The copy is a new component that receives registered fields only, so
    // this one keeps its default.
    EXPECT_EQ(c->notReflected, 0);
    ASSERT_EQ(copy->transform().childCount(), 1);
    // A reference to something within the copied tree is turned to the matching object of the
    // copy, here the copy's own Eye. One that points outside, as below, keeps its target.
    EXPECT_EQ(c->inside.get(), &copy->transform().GetChild(0)->gameObject());
    EXPECT_EQ(c->outside.get(), &world->transform());
    EXPECT_EQ(c->self.get(), c);
    EXPECT_EQ(copy->transform().GetChild(0)->position().y, 2);
    // The label comes from the registered class and field, and assigning to the reference does not
    // change it.
    EXPECT_STREQ(c->inside.label(), "Holder.inside");
}

TEST(Instantiate, AnInactiveTemplateNeverRunsAndItsCopiesDo) {
    test::CoreWorld w;
    GameObject* prefab = w.world.NewObject("Coin", nullptr, nullptr);  // a template
    prefab->AddComponent<Holder>();
    // A whole frame passes and the template still has not woken.
    w.Step();
    EXPECT_TRUE(Trace().empty());
    EXPECT_EQ(w.world.Find("Coin"), nullptr);
    GameObject* copy = w.world.Instantiate(*prefab);
    EXPECT_EQ(copy->scene(), &w.world.activeScene());
    // The one entry belongs to the copy, which woke during Instantiate.
    EXPECT_EQ(Trace().size(), 1u);
    Destroy(prefab);
    EXPECT_TRUE(w.log.Contains("cannot destroy the prefab"));
}

TEST(Hierarchy, ReparentingUnderAnInactiveParentDeactivates) {
    test::CoreWorld w;
    struct R : Behaviour {
        void OnEnable() override { Trace().push_back("on"); }
        void OnDisable() override { Trace().push_back("off"); }
    };
    GameObject* off = w.world.CreateGameObject("Off");
    off->SetActive(false);
    GameObject* a = w.world.CreateGameObject("A");
    a->AddComponent<R>();
    a->transform().SetPosition({1, 2, 3});
    off->transform().SetPosition({10, 0, 0});
    // The world position stays at x = 1 under a parent at x = 10, so the local x becomes 1 - 10 =
    // -9.
    a->transform().SetParent(&off->transform());
    EXPECT_FALSE(a->activeInHierarchy());
    EXPECT_TRUE(a->activeSelf());
    EXPECT_FLOAT_EQ(a->transform().position().x, 1);  // the world pose stays
    EXPECT_FLOAT_EQ(a->transform().localPosition().x, -9);
    a->transform().SetParent(nullptr);
    EXPECT_TRUE(a->activeInHierarchy());
    // Each real change of the active state is told once: on when added, off under the inactive
    // parent, on again at the root.
    EXPECT_EQ(Trace(), (std::vector<std::string>{"on", "off", "on"}));
    off->transform().SetParent(&a->transform());
    a->transform().SetParent(&off->transform());  // a cycle is refused
    EXPECT_TRUE(w.log.Contains("it is the object itself or one of its children"));
    EXPECT_EQ(a->transform().parent(), nullptr);
}

}  // namespace
}  // namespace ff
