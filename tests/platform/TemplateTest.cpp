// Templates and the resource root.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "GameFixture.h"
#include "platform/CanvasGroup.h"
#include "platform/ContentError.h"
#include "platform/GameObject.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"

using ::testing::HasSubstr;

using namespace orvo;

// GoogleTest builds a new fixture object for each test, so a test starts with its own GameFixture
// and reaches its scene through fx.game.
class TemplateTest : public ::testing::Test {
protected:
    GameFixture fx;
};

TEST_F(TemplateTest, ContentErrorsNameFileAndJsonPath) {
    // jsonPath must match exactly, while detail need only occur somewhere in the message. Indexes
    // in the path count from 0: /children/1/components/0/alpha is the alpha of the first component
    // of the second child.
    struct Case { const char* path; const char* jsonPath; const char* detail; } cases[] = {
        {"Prefabs/Bad/WrongType", "/children/1/components/0/alpha", "expected a number"},
        {"Prefabs/Bad/UnknownType", "/components/0/type", "NoSuchComponent"},
    };
    for (auto& c : cases) {
        // Counted inside the loop, so that each case is measured against the scene as it stood
        // just before its own build.
        size_t before = fx.game.scene().objectCount();
        try {
            Resources::Instantiate(c.path);
            // ADD_FAILURE records the failure without leaving the test, so the object count below
            // and the remaining cases are still checked.
            ADD_FAILURE() << c.path << " should not load";
        } catch (const ContentError& e) {
            std::string what = e.what();
            // Callers pass a path without an extension; the message must name the file on disk, so
            // .json is added here.
            EXPECT_THAT(what, HasSubstr(std::string(c.path) + ".json"));
            EXPECT_EQ(e.jsonPath(), c.jsonPath) << what;
            EXPECT_THAT(what, HasSubstr(c.detail));
        }
        EXPECT_EQ(fx.game.scene().objectCount(), before) << "a failed build leaves nothing behind";
    }
}

TEST_F(TemplateTest, DeeplyNestedTemplateIsAContentErrorNotAStackOverflow) {
    // Children nested 20000 deep: building them one call per level would
    // run off the end of the stack.
    std::string text;
    // Each turn opens one object and its children array. With the empty object in the middle that
    // makes 20001 objects inside one another.
    for (int i = 0; i < 20000; ++i) text += "{\"children\": [";
    text += "{}";
    // Closes in the reverse order, the array before its object, so the text is well-formed JSON
    // and depth is the one reason left to refuse it.
    for (int i = 0; i < 20000; ++i) text += "]}";
    TempDir dir;
    // The stream is a temporary and closes at the end of this statement, so the whole text is on
    // disk before Instantiate opens the file.
    std::ofstream(dir.path() / "Deep.json") << text;
    Resources::AddSearchRoot(dir.str());
    const size_t before = fx.game.scene().objectCount();
    try {
        Resources::Instantiate("Deep");
        ADD_FAILURE() << "a template nested that deep should not load";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), (dir.path() / "Deep.json").string());
        // Only the wording is checked, not the number in it, so the depth limit can change without
        // touching this test.
        EXPECT_THAT(e.detail(), HasSubstr("nest more than")) << e.what();
    }
    EXPECT_EQ(fx.game.scene().objectCount(), before);
}

TEST_F(TemplateTest, IncludeCyclesAreRefusedButDeepTreesMayInclude) {
    TempDir dir;
    // Adds .json to the name, as templates are named without it. The temporary stream closes the
    // file before the call returns.
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir.path() / (name + ".json")) << text; };
    // Two shapes of cycle: Self includes itself at its root, while Ping and Pong include each
    // other one level down, among their children.
    write("Self", R"({"template": "Self"})");
    write("Ping", R"({"name": "Ping", "children": [{"template": "Pong"}]})");
    write("Pong", R"({"name": "Pong", "children": [{"template": "Ping"}]})");
    write("Leaf", R"({"name": "Leaf", "components": [{"type": "CanvasGroup"}]})");
    // Twenty plain levels, then a node that includes Leaf.
    std::string deep;
    // The raw strings are cut around the number: turn 0 appends {"name": "L0", "children": [ and
    // turn 19 does the same with L19.
    for (int i = 0; i < 20; ++i) deep += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    deep += R"({"template": "Leaf"})";
    for (int i = 0; i < 20; ++i) deep += "]}";
    write("DeepTree", deep);
    Resources::AddSearchRoot(dir.str());

    // Pong is not tried by itself, since starting at Ping already passes through both files of
    // that cycle.
    for (const char* cyclic : {"Self", "Ping"}) {
        const size_t before = fx.game.scene().objectCount();
        try {
            Resources::Instantiate(cyclic);
            ADD_FAILURE() << cyclic << " includes itself and should not load";
        } catch (const ContentError& e) {
            EXPECT_THAT(e.detail(), HasSubstr("a cycle?")) << e.what();
        }
        EXPECT_EQ(fx.game.scene().objectCount(), before) << cyclic;
    }
    // Twenty levels of plain nesting above one include are no cycle, so the check that refuses
    // Self and Ping must let this tree through.
    GameObject* tree = Resources::Instantiate("DeepTree");
    ASSERT_NE(tree, nullptr);
    // Follows the first child down until a node has none. Each level has exactly one child, so the
    // walk goes from L0 through L19 to the included node.
    Transform* leaf = tree->transform();
    while (leaf->childCount() > 0) leaf = leaf->GetChild(0);
    EXPECT_EQ(leaf->gameObject()->name(), "Leaf");
    EXPECT_NE(leaf->gameObject()->GetComponent<CanvasGroup>(), nullptr);
}

TEST_F(TemplateTest, IncludedTemplateTakesTheIncludersOverrides) {
    GameObject* outer = Resources::Instantiate("Prefabs/Bad/Include");
    ASSERT_NE(outer, nullptr);
    Transform* inner = outer->transform()->Find("Inner");
    ASSERT_NE(inner, nullptr);
    EXPECT_FALSE(inner->gameObject()->activeSelf());
    // Both components are looked for on Inner itself: an included template becomes the node that
    // names it, not a child below that node.
    EXPECT_NE(inner->gameObject()->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_NE(inner->gameObject()->GetComponent<RectTransform>(), nullptr);
}

// A template is read once and then built many times: every instance must
// be the whole tree the file describes, includes and overrides merged, and
// no instance may share or change what the next one gets.
TEST_F(TemplateTest, EveryInstanceIsTheTreeTheFileDescribes) {
    TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir.path() / (name + ".json")) << text; };
    // The single number for scale stands for all three axes, so the table below expects (2, 2, 2).
    write("Part", R"({"name": "Part", "tag": "Finish", "layer": 3, "scale": 2,
        "rect": {"anchorMin": [0.25, 0.5], "size": [40, 30]},
        "components": [{"type": "CanvasGroup", "alpha": 0.5}],
        "children": [{"name": "PartChild", "position": [1, 2, 3]}]})");
    // Over replaces some members of Part and adds a component and a child. The last child includes
    // Part unchanged, which shows whether the overrides leaked into the template.
    write("Tree", R"({"name": "Tree", "children": [
        {"name": "Plain", "rotation": [0, 90, 0], "active": false},
        {"template": "Part", "name": "Over", "layer": 5, "rect": {"size": [80, 10]},
         "components": [{"type": "CanvasGroup", "alpha": 0.25, "interactable": false}],
         "children": [{"name": "Added"}]},
        {"template": "Part"}]})");
    Resources::AddSearchRoot(dir.str());

    // lastAlpha is compared only where the object has at least one CanvasGroup; the rows with a
    // count of 0 just fill it with 0.
    struct Want {
        const char* path;
        const char* tag;
        int layer;
        bool activeSelf;
        Vector3 position, scale;
        int canvasGroups;
        float lastAlpha;
    };
    // Over shows the merge: layer 5 replaces Part's 3, tag and scale stay Part's, and the
    // component lists are joined, giving two CanvasGroups with alpha 0.5 and then 0.25. PartChild
    // keeps the default tag and layer, as neither passes from parent to child.
    const Want wants[] = {
        {"Plain", "Untagged", 0, false, {0, 0, 0}, {1, 1, 1}, 0, 0},
        {"Over", "Finish", 5, true, {0, 0, 0}, {2, 2, 2}, 2, 0.25f},
        {"Over/PartChild", "Untagged", 0, true, {1, 2, 3}, {1, 1, 1}, 0, 0},
        {"Over/Added", "Untagged", 0, true, {0, 0, 0}, {1, 1, 1}, 0, 0},
        {"Part", "Finish", 3, true, {0, 0, 0}, {2, 2, 2}, 1, 0.5f},
        {"Part/PartChild", "Untagged", 0, true, {1, 2, 3}, {1, 1, 1}, 0, 0},
    };
    // Later rounds run after the changes made at the end of the round before, so they would show a
    // template altered by its own instance.
    for (int instance = 0; instance < 3; ++instance) {
        SCOPED_TRACE("instance " + std::to_string(instance));
        GameObject* tree = Resources::Instantiate("Tree");
        ASSERT_NE(tree, nullptr);
        // An assertion rather than an expectation, because the next line goes on to use the child
        // at index 1.
        ASSERT_EQ(tree->transform()->childCount(), 3);
        EXPECT_EQ(tree->transform()->GetChild(1)->childCount(), 2) << "the includer's children follow the included ones";
        for (const Want& w : wants) {
            Transform* t = tree->transform()->Find(w.path);
            ASSERT_NE(t, nullptr) << w.path;
            GameObject* o = t->gameObject();
            EXPECT_EQ(o->tag(), w.tag) << w.path;
            EXPECT_EQ(o->layer(), w.layer) << w.path;
            EXPECT_EQ(o->activeSelf(), w.activeSelf) << w.path;
            // With a RectTransform the local position follows from anchors, pivot and parent size,
            // so the table's position holds only for objects without one. Over and Part both have
            // a rect.
            if (!o->GetComponent<RectTransform>()) {
                EXPECT_EQ(t->localPosition(), w.position) << w.path;
            }
            EXPECT_EQ(t->localScale(), w.scale) << w.path;
            auto groups = o->GetComponents<CanvasGroup>();
            ASSERT_EQ(static_cast<int>(groups.size()), w.canvasGroups) << w.path;
            if (!groups.empty()) {
                // The last group is the includer's where there is one: 0.25 for Over, but Part's
                // own 0.5 for the plain include.
                EXPECT_FLOAT_EQ(groups.back()->alpha, w.lastAlpha) << w.path;
            }
        }
        Transform* plain = tree->transform()->Find("Plain");
        // The angle is worked back from a stored rotation, so it is compared with a tolerance.
        EXPECT_NEAR(plain->localRotation().eulerAngles().y, 90, 1e-3);
        auto* over = tree->transform()->Find("Over")->gameObject()->GetComponent<RectTransform>();
        // The two rects are merged member by member: size comes from the includer, and anchorMin,
        // which it leaves out, stays as Part wrote it.
        EXPECT_EQ(over->anchorMin(), Vector2(0.25f, 0.5f)) << "an overriding rect keeps the included members";
        EXPECT_EQ(over->sizeDelta(), Vector2(80, 10));
        EXPECT_FALSE(tree->transform()->Find("Over")->gameObject()->GetComponents<CanvasGroup>().back()->interactable);
        // What the game does to one instance is no part of the next.
        tree->transform()->Find("Part")->gameObject()->GetComponent<CanvasGroup>()->alpha = 0.9f;
        // If this name reached the template, the next round would find no Plain and stop at its
        // null check. The alpha of 0.9 above would likewise turn up in place of 0.5.
        tree->transform()->Find("Plain")->gameObject()->set_name("Renamed");
    }
}

// A fault in a component's settings is found while building, after the
// tree itself was read: it names the file and path on every attempt,
// including a value that came in through an included template.
TEST_F(TemplateTest, ABadSettingFailsEveryBuildWithFileAndPath) {
    TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir.path() / (name + ".json")) << text; };
    write("Good", R"({"name": "Good", "components": [{"type": "CanvasGroup", "alpha": 0.5}]})");
    // Good becomes child 1 after A. Its own CanvasGroup is component 0 of the merged list and the
    // one added here is component 1, hence the path expected below.
    write("Includer", R"({"name": "Root", "children": [{"name": "A"},
        {"template": "Good", "components": [{"type": "CanvasGroup", "alpha": "half"}]}]})");
    Resources::AddSearchRoot(dir.str());
    // The second attempt shows that whatever was kept from the first still fails in the same way,
    // and does not pass as a finished template.
    for (int attempt = 0; attempt < 2; ++attempt) {
        const size_t before = fx.game.scene().objectCount();
        try {
            Resources::Instantiate("Includer");
            ADD_FAILURE() << "attempt " << attempt << " should fail";
        } catch (const ContentError& e) {
            // The bad alpha is written in Includer.json, so that file is named although the object
            // itself comes from Good.
            EXPECT_EQ(e.file(), (dir.path() / "Includer.json").string());
            EXPECT_EQ(e.jsonPath(), "/children/1/components/1/alpha") << e.what();
            EXPECT_THAT(e.detail(), HasSubstr("expected a number")) << e.what();
        }
        EXPECT_EQ(fx.game.scene().objectCount(), before) << "a failed build leaves nothing behind";
    }
    // Good still builds by itself: the failing component was joined to the included copy and not
    // to the template.
    EXPECT_NE(Resources::Instantiate("Good"), nullptr);
}

TEST_F(TemplateTest, MissingResourcesAreAbsentAndPathsStayInsideTheRoot) {
    // A missing template gives a null pointer and no ContentError; that exception is for files
    // that exist but cannot be built.
    EXPECT_EQ(Resources::Load("Prefabs/UI/NoSuchThing"), nullptr);
    EXPECT_EQ(Resources::Instantiate("Prefabs/UI/NoSuchThing"), nullptr);
    // A path that climbs out with .. and an absolute path both give an empty string, the same way
    // of saying that there is no such file.
    EXPECT_EQ(Resources::FilePath("../CMakeLists", ".txt"), "");
    EXPECT_EQ(Resources::FilePath("/etc/passwd", ""), "");
}

TEST_F(TemplateTest, FolderListingIsSortedByFileName) {
    auto all = Resources::LoadAll("Prefabs/Bad");
    // The entries keep the folder and drop the extension, so they have the form that Instantiate
    // takes.
    EXPECT_EQ(all, (std::vector<std::string>{"Prefabs/Bad/Include", "Prefabs/Bad/UnknownType", "Prefabs/Bad/WrongType"}));
    EXPECT_TRUE(Resources::LoadAll("Prefabs/NoFolder").empty());
}

TEST_F(TemplateTest, RectTransformsFollowTheirParent) {
    GameObject* parent = fx.game.scene().CreateGameObject("Parent");
    auto* prt = parent->AddComponent<RectTransform>();
    prt->set_sizeDelta({400, 200});
    GameObject* child = fx.game.scene().CreateGameObject("Child", parent->transform());
    auto* rt = child->AddComponent<RectTransform>();
    // Both anchors and the pivot sit at the upper right corner, so anchoredPosition is the offset
    // from the parent's corner to the child's.
    rt->set_anchorMin({1, 1});
    rt->set_anchorMax({1, 1});
    rt->set_pivot({1, 1});
    rt->set_sizeDelta({50, 20});
    rt->set_anchoredPosition({-10, -5});
    // The parent's corner lies half its size from its centre, at (200, 100). Adding (-10, -5)
    // gives (190, 95).
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 190);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, 95);
    GameObject* stretch = fx.game.scene().CreateGameObject("Stretch", parent->transform());
    auto* srt = stretch->AddComponent<RectTransform>();
    srt->set_anchorMin({0, 0});
    srt->set_anchorMax({1, 1});
    srt->set_sizeDelta({-20, -20});
    // With anchors at opposite corners sizeDelta is added to the parent's size: 400 - 20 = 380.
    EXPECT_FLOAT_EQ(srt->rect().width, 380);
    // Nothing is set on the children after this. The stretched width becomes 600 - 20 = 580, and
    // the corner moves to x = 300, which puts the other child at 290.
    prt->set_sizeDelta({600, 200});
    EXPECT_FLOAT_EQ(srt->rect().width, 580);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 290) << "a parent resize lays the children out again";
}
