// The object tree, lifecycle hooks, deferred destroys and references.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestEngine.h"
#include "platform/Behaviour.h"
#include "platform/GameObject.h"
#include "platform/Time.h"

using namespace orvo;

namespace {
// Every Probe in a test appends to this one list, so it shows the order of hooks across objects,
// each entry being the probe's id plus the hook's name.
std::vector<std::string> g_events;

class Probe : public Behaviour {
public:
    std::string id;
    const char* TypeName() const override { return "Probe"; }
    void Awake() override { g_events.push_back(id + ".Awake"); }
    void OnEnable() override { g_events.push_back(id + ".OnEnable"); }
    void Start() override { g_events.push_back(id + ".Start"); }
    // The per-frame hooks count instead of logging, so g_events.back() still names the last
    // lifecycle step after any number of frames.
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixedUpdates; }
    void OnDisable() override { g_events.push_back(id + ".OnDisable"); }
    void OnDestroy() override { g_events.push_back(id + ".OnDestroy"); }
    int updates = 0;
    int fixedUpdates = 0;
};

// The id is set only once AddComponent has returned, so a hook that runs inside that call logs
// without its prefix. Tests that compare Awake or OnEnable entries need the probe on an inactive
// object first, activated afterwards.
Probe* AddProbe(GameObject* o, std::string id) {
    auto* p = o->AddComponent<Probe>();
    p->id = std::move(id);
    return p;
}
}  // namespace

class SceneTest : public ::testing::Test {
protected:
    // gtest builds a new fixture, and with it a new engine, for each test, but g_events is global
    // and would carry entries over from the test before.
    void SetUp() override { g_events.clear(); }
    TestEngine game;
};

TEST_F(SceneTest, FindsChildrenByNamePathAndIndex) {
    Scene& s = game.scene();
    GameObject* root = s.CreateGameObject("Root");
    GameObject* pos = s.CreateGameObject("Pos", root->transform());
    GameObject* goal = s.CreateGameObject("GoalPos", pos->transform());
    GameObject* other = s.CreateGameObject("Other", root->transform());
    EXPECT_EQ(root->transform()->Find("Pos"), pos->transform());
    EXPECT_EQ(root->transform()->Find("Pos/GoalPos"), goal->transform());
    EXPECT_EQ(root->transform()->Find("Pos/Missing"), nullptr);
    EXPECT_EQ(root->transform()->Find("GoalPos"), nullptr) << "Find looks at direct children only";
    // Children keep creation order: Pos is 0 and Other is 1. An index past the end, here 2, gives
    // null.
    EXPECT_EQ(root->transform()->GetChild(1), other->transform());
    EXPECT_EQ(root->transform()->GetChild(2), nullptr);
    // Pos moves from index 0 to 1 and Other slides down to 0. Only the order changes, so the path
    // lookup below still works.
    pos->transform()->SetAsLastSibling();
    EXPECT_EQ(root->transform()->GetChild(0), other->transform());
    EXPECT_EQ(pos->transform()->GetSiblingIndex(), 1);
    // A scene path starts with the root object's own name, while Transform::Find starts below the
    // transform it is called on.
    EXPECT_EQ(s.Find("Root/Pos/GoalPos"), goal);
}

TEST_F(SceneTest, SetParentKeepsWorldPoseOrLocalValues) {
    Scene& s = game.scene();
    GameObject* a = s.CreateGameObject("A");
    a->transform()->set_position({10, 0, 0});
    a->transform()->set_rotation(Quaternion::Euler(0, 90, 0));
    GameObject* b = s.CreateGameObject("B");
    b->transform()->set_position({10, 0, 5});
    b->transform()->SetParent(a->transform(), true);
    EXPECT_NEAR(b->transform()->position().z, 5, 1e-4);
    EXPECT_NEAR(b->transform()->localPosition().x, -5, 1e-4) << "+z of the world is -x of a parent turned 90°";
    GameObject* c = s.CreateGameObject("C");
    c->transform()->set_localPosition({0, 0, 1});
    // With false the local values stay and the world pose changes: local +z of A points along
    // world +x, so (0, 0, 1) lands at 10 + 1 = 11.
    c->transform()->SetParent(a->transform(), false);
    EXPECT_NEAR(c->transform()->position().x, 11, 1e-4);
}

// Caches (physics, renderer) hold a transform's version and compare it
// later; back-to-back changes of a subtree must each reach every
// descendant someone has looked at since the change before, whichever
// way the look went (its version only, its pose, or a deeper descendant's).
TEST_F(SceneTest, EachChangeReachesTheVersionAndPoseOfEveryDescendantLookedAt) {
    // What is read between the two moves of the root. A read may bring cached state up to date at
    // one level only, and the next change must still get past that level to the leaf.
    enum class Look { Nothing, ChildVersion, LeafVersion, LeafPose };
    for (Look look : {Look::Nothing, Look::ChildVersion, Look::LeafVersion, Look::LeafPose}) {
        SCOPED_TRACE(static_cast<int>(look));
        Scene& s = game.scene();
        Transform* root = s.CreateGameObject("Root")->transform();
        Transform* child = s.CreateGameObject("Child", root)->transform();
        Transform* leaf = s.CreateGameObject("Leaf", child)->transform();
        leaf->set_localPosition({0, 1, 0});
        // Reading the pose first brings the leaf up to date, so the versions taken next belong to
        // a settled state.
        EXPECT_NEAR(leaf->position().y, 1, 1e-5);
        const unsigned childBefore = child->version(), leafBefore = leaf->version();

        root->set_position({1, 0, 0});
        // Zero stands for "not looked at" and skips the matching check further down.
        unsigned childSeen = 0, leafSeen = 0;
        if (look == Look::ChildVersion) childSeen = child->version();
        if (look == Look::LeafVersion) leafSeen = leaf->version();
        if (look == Look::LeafPose) {
            EXPECT_NEAR(leaf->position().x, 1, 1e-5);
        }

        // Then the animator's way: a quiet local pose and one invalidation
        // of an ancestor, then a second move of the root.
        EXPECT_TRUE(leaf->AssignLocalPoseQuietly({0, 2, 0}, Quaternion::identity()));
        // The call is made on the child, not on the leaf whose pose was assigned, so the leaf has
        // to be reached as a descendant.
        child->InvalidateSubtree();
        root->set_position({3, 0, 0});

        // Versions are compared for difference only; nothing here relies on them growing or on the
        // size of the step.
        EXPECT_NE(child->version(), childBefore);
        EXPECT_NE(leaf->version(), leafBefore);
        if (childSeen) {
            EXPECT_NE(child->version(), childSeen);
        }
        if (leafSeen) {
            EXPECT_NE(leaf->version(), leafSeen);
        }
        // x comes from the root's second move and y from the quiet pose: (3, 0, 0) + (0, 0, 0) +
        // (0, 2, 0). An x of 1 would be the first move left in a cache, a y of 1 the old local
        // pose.
        EXPECT_NEAR(leaf->position().x, 3, 1e-5);
        EXPECT_NEAR(leaf->position().y, 2, 1e-5);
        const unsigned leafNow = leaf->version();
        child->set_localPosition({0, 0, 1});
        EXPECT_NE(leaf->version(), leafNow) << "a change after the leaf was read again";
        EXPECT_NEAR(leaf->position().z, 1, 1e-5);
    }
}

TEST_F(SceneTest, HooksRunInOrderAndActivationGovernsThem) {
    Scene& s = game.scene();
    GameObject* parent = s.CreateGameObject("P");
    GameObject* child = s.CreateGameObject("C", parent->transform());
    child->SetActive(false);
    Probe* p = AddProbe(child, "c");
    EXPECT_TRUE(g_events.empty()) << "an inactive object is not woken";
    // Awake and OnEnable run before SetActive returns, with no frame in between; Start waits for
    // the next frame and comes ahead of that frame's Update.
    child->SetActive(true);
    EXPECT_EQ(g_events, (std::vector<std::string>{"c.Awake", "c.OnEnable"}));
    game.Frames(1);
    EXPECT_EQ(g_events.back(), "c.Start");
    EXPECT_EQ(p->updates, 1);
    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_EQ(g_events.back(), "c.OnDisable");
    game.Frames(3);
    EXPECT_EQ(p->updates, 1) << "no updates while inactive in the hierarchy";
    parent->SetActive(true);
    game.Frames(1);
    // One update before the parent was switched off, none in the three frames while it was off,
    // one after. Being enabled again does not repeat Start.
    EXPECT_EQ(p->updates, 2);
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "c.Start"), 1);
}

// Frames with nothing new to start pass no behaviour through Start; one
// that becomes ready later, however it does, starts before its first Update.
TEST_F(SceneTest, ABehaviourReadyAfterQuietFramesStartsInTheNextFrame) {
    Scene& s = game.scene();
    GameObject* parent = s.CreateGameObject("P");
    GameObject* child = s.CreateGameObject("C", parent->transform());
    // Three ways of not being ready: the component itself is disabled, its object is switched off
    // after the probe was added, or the object was already inactive when the probe was added.
    Probe* disabled = AddProbe(parent, "disabled");
    disabled->set_enabled(false);
    Probe* below = AddProbe(child, "below");
    child->SetActive(false);
    GameObject* later = s.CreateGameObject("L");
    later->SetActive(false);
    Probe* inactive = AddProbe(later, "inactive");
    game.Frames(3);
    for (Probe* p : {disabled, below, inactive}) EXPECT_EQ(p->updates, 0) << p->id;
    EXPECT_EQ(std::count(g_events.begin(), g_events.end(), "below.Start"), 0);

    disabled->set_enabled(true);
    game.Frames(1);
    child->SetActive(true);
    game.Frames(1);
    later->SetActive(true);
    game.Frames(1);
    GameObject* fresh = s.CreateGameObject("F");
    Probe* added = AddProbe(fresh, "added");
    game.Frames(1);
    for (Probe* p : {disabled, below, inactive, added}) {
        EXPECT_EQ(std::count(g_events.begin(), g_events.end(), p->id + ".Start"), 1) << p->id;
    }
    // Each probe updates in the very frame it starts in. Four single frames follow, and each probe
    // joins one frame later than the one before: 4, 3, 2, 1.
    EXPECT_EQ(disabled->updates, 4);
    EXPECT_EQ(below->updates, 3);
    EXPECT_EQ(inactive->updates, 2);
    EXPECT_EQ(added->updates, 1);
}

TEST_F(SceneTest, FixedStepsFollowScaledTime) {
    GameObject* o = game.scene().CreateGameObject("O");
    Probe* p = AddProbe(o, "p");
    game.Frames(60);  // one second at 1/60
    // 50 steps in one second means a fixed step of 0.02 s. At half scale the next 60 frames add
    // 0.5 s of scaled time, so 25 more steps make 75, and at scale 0 none are added.
    EXPECT_EQ(p->fixedUpdates, 50);
    Time::set_timeScale(0.5f);
    game.Frames(60);
    EXPECT_EQ(p->fixedUpdates, 75);
    Time::set_timeScale(0);
    game.Frames(10);
    EXPECT_EQ(p->fixedUpdates, 75);
    EXPECT_EQ(p->updates, 130) << "updates run whatever the time scale";
}

TEST_F(SceneTest, DestroyIsDeferredAndReferencesSeeIt) {
    Scene& s = game.scene();
    GameObject* root = s.CreateGameObject("Root");
    GameObject* child = s.CreateGameObject("Child", root->transform());
    Probe* p = AddProbe(child, "c");
    Ref<GameObject> rootRef(root);
    Ref<Probe> probeRef(p);
    // Only the root is passed to Destroy; the child and its probe go with it at the end of the
    // frame. After that frame the raw pointers root, child and p must not be used, only the Refs.
    Object::Destroy(root);
    EXPECT_TRUE(rootRef) << "still there until the end of the frame";
    EXPECT_TRUE(root->pendingDestroy());
    game.Frames(1);
    EXPECT_FALSE(rootRef);
    EXPECT_FALSE(probeRef);
    EXPECT_EQ(probeRef.get(), nullptr);
    EXPECT_EQ(g_events.back(), "c.OnDestroy");
    EXPECT_EQ(s.Find("Root"), nullptr);
}

// The memory of destroyed objects and components is handed to the next
// ones made (a level change reuses the last layout's): a reference to a
// destroyed one stays absent even when a new one sits at its address, and
// the new one starts from its own defaults.
TEST_F(SceneTest, ReferencesToTheDestroyedStayAbsentWhenTheirMemoryIsReused) {
    Scene& s = game.scene();
    std::vector<Ref<GameObject>> oldObjects;
    std::vector<Ref<Probe>> oldProbes;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        GameObject* root = s.CreateGameObject("Root" + std::to_string(round));
        for (int i = 0; i < 8; ++i) {
            GameObject* child = s.CreateGameObject("C" + std::to_string(i), root->transform());
            Probe* p = AddProbe(child, "p");
            EXPECT_EQ(p->updates, 0);
            EXPECT_EQ(child->components().size(), 1u);
            EXPECT_EQ(child->transform()->childCount(), 0);
            // Leaves a mark in the memory, so a probe built there in a later round without being
            // reset would fail the check for 0 updates above.
            p->updates = 99;
            oldObjects.emplace_back(child);
            oldProbes.emplace_back(p);
        }
        // Skips the eight entries of the current round, which are still alive. Round 0 has 8
        // entries and checks none; round 1 has 16 and checks 0 to 7. Adding 8 to i avoids an
        // unsigned subtraction.
        for (size_t i = 0; i + 8 < oldObjects.size(); ++i) {
            EXPECT_FALSE(oldObjects[i]) << i;
            EXPECT_FALSE(oldProbes[i]) << i;
        }
        EXPECT_EQ(root->transform()->childCount(), 8);
        Object::Destroy(root);
        game.Frames(1);
    }
    for (auto& r : oldObjects) EXPECT_FALSE(r);
}

TEST_F(SceneTest, DestroyingAComponentKeepsItsObject) {
    GameObject* o = game.scene().CreateGameObject("O");
    Probe* p = AddProbe(o, "p");
    Ref<Probe> ref(p);
    Object::Destroy(p);
    EXPECT_EQ(o->GetComponent<Probe>(), nullptr) << "a component marked for destruction is not found";
    game.Frames(1);
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->components().size(), 0u);
    EXPECT_NE(game.scene().Find("O"), nullptr);
}

namespace {
// Only LateUpdate, counting; or only Update, destroying its victim at once.
class LateOnly : public Behaviour {
public:
    void LateUpdate() override { ++lateUpdates; }
    int lateUpdates = 0;
};
// The count lives outside the component, so it can still be read once the component has been
// destroyed. The pointer must be set before the first frame, because Update dereferences it
// unconditionally.
class OuterCount : public Behaviour {
public:
    int* updates = nullptr;
    void Update() override { ++*updates; }
};
class Destroyer : public Behaviour {
public:
    GameObject* victim = nullptr;
    void Update() override {
        // DestroyNow acts in the middle of the Update pass, unlike the deferred Object::Destroy.
        // The test for equality lets it fire in one frame only, so the stale victim pointer is not
        // used again.
        if (victim && Time::frameCount() == 3) gameObject()->scene()->DestroyNow(victim);
    }
};
}  // namespace

TEST_F(SceneTest, EachHookReachesTheBehavioursThatHaveItAndNoneThatWent) {
    Scene& s = game.scene();
    // Made before the victim, so its Update comes first within a frame. The other way round, the
    // victim would also count frame 3 and reach 3 instead of 2.
    auto* destroyer = s.CreateGameObject("Destroyer")->AddComponent<Destroyer>();
    GameObject* victim = s.CreateGameObject("Victim");
    int doomedUpdates = 0;
    victim->AddComponent<OuterCount>()->updates = &doomedUpdates;
    auto* late = s.CreateGameObject("Late")->AddComponent<LateOnly>();
    Probe* kept = AddProbe(s.CreateGameObject("Kept"), "kept");
    destroyer->victim = victim;
    // Each frame lasts exactly one fixed step, so FixedUpdate and Update counts match at 5.
    for (int i = 0; i < 5; ++i) game.engine().Frame(Time::kFixedDeltaTime);
    EXPECT_EQ(late->lateUpdates, 5) << "a behaviour without Update still gets every LateUpdate";
    EXPECT_EQ(kept->updates, 5);
    EXPECT_EQ(kept->fixedUpdates, 5);
    EXPECT_EQ(doomedUpdates, 2) << "destroyed in frame 3 before its Update, it gets no more";
    // A behaviour added later joins from its first frame on.
    Probe* late2 = AddProbe(s.CreateGameObject("Later"), "later");
    game.engine().Frame(Time::kFixedDeltaTime);
    EXPECT_EQ(late2->updates, 1);
    EXPECT_EQ(kept->updates, 6);
}

TEST_F(SceneTest, ThrowingHookIsLoggedAndFrameGoesOn) {
    struct Thrower : Behaviour {
        void Update() override { throw std::runtime_error("boom"); }
    };
    GameObject* o = game.scene().CreateGameObject("O");
    o->AddComponent<Thrower>();
    // Sits on the same object, behind the throwing component, so its count shows that neither the
    // rest of the object nor the second frame is lost to the exception.
    Probe* p = AddProbe(o, "after");
    game.Frames(2);
    EXPECT_EQ(p->updates, 2);
}
