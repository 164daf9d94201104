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

class TemplateTest : public ::testing::Test {
protected:
    GameFixture fx;
};

TEST_F(TemplateTest, ContentErrorsNameFileAndJsonPath) {
    struct Case { const char* path; const char* jsonPath; const char* detail; } cases[] = {
        {"Prefabs/Bad/WrongType", "/children/1/components/0/alpha", "expected a number"},
        {"Prefabs/Bad/UnknownType", "/components/0/type", "NoSuchComponent"},
    };
    for (auto& c : cases) {
        size_t before = fx.game.scene().objectCount();
        try {
            Resources::Instantiate(c.path);
            ADD_FAILURE() << c.path << " should not load";
        } catch (const ContentError& e) {
            std::string what = e.what();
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
    for (int i = 0; i < 20000; ++i) text += "{\"children\": [";
    text += "{}";
    for (int i = 0; i < 20000; ++i) text += "]}";
    TempDir dir;
    std::ofstream(dir.path() / "Deep.json") << text;
    Resources::AddSearchRoot(dir.str());
    const size_t before = fx.game.scene().objectCount();
    try {
        Resources::Instantiate("Deep");
        ADD_FAILURE() << "a template nested that deep should not load";
    } catch (const ContentError& e) {
        EXPECT_EQ(e.file(), (dir.path() / "Deep.json").string());
        EXPECT_THAT(e.detail(), HasSubstr("nest more than")) << e.what();
    }
    EXPECT_EQ(fx.game.scene().objectCount(), before);
}

TEST_F(TemplateTest, IncludeCyclesAreRefusedButDeepTreesMayInclude) {
    TempDir dir;
    auto write = [&](const std::string& name, const std::string& text) { std::ofstream(dir.path() / (name + ".json")) << text; };
    write("Self", R"({"template": "Self"})");
    write("Ping", R"({"name": "Ping", "children": [{"template": "Pong"}]})");
    write("Pong", R"({"name": "Pong", "children": [{"template": "Ping"}]})");
    write("Leaf", R"({"name": "Leaf", "components": [{"type": "CanvasGroup"}]})");
    // Twenty plain levels, then a node that includes Leaf.
    std::string deep;
    for (int i = 0; i < 20; ++i) deep += R"({"name": "L)" + std::to_string(i) + R"(", "children": [)";
    deep += R"({"template": "Leaf"})";
    for (int i = 0; i < 20; ++i) deep += "]}";
    write("DeepTree", deep);
    Resources::AddSearchRoot(dir.str());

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
    GameObject* tree = Resources::Instantiate("DeepTree");
    ASSERT_NE(tree, nullptr);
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
    EXPECT_NE(inner->gameObject()->GetComponent<CanvasGroup>(), nullptr);
    EXPECT_NE(inner->gameObject()->GetComponent<RectTransform>(), nullptr);
}

TEST_F(TemplateTest, MissingResourcesAreAbsentAndPathsStayInsideTheRoot) {
    EXPECT_EQ(Resources::Load("Prefabs/UI/NoSuchThing"), nullptr);
    EXPECT_EQ(Resources::Instantiate("Prefabs/UI/NoSuchThing"), nullptr);
    EXPECT_EQ(Resources::FilePath("../CMakeLists", ".txt"), "");
    EXPECT_EQ(Resources::FilePath("/etc/passwd", ""), "");
}

TEST_F(TemplateTest, FolderListingIsSortedByFileName) {
    auto all = Resources::LoadAll("Prefabs/Bad");
    EXPECT_EQ(all, (std::vector<std::string>{"Prefabs/Bad/Include", "Prefabs/Bad/UnknownType", "Prefabs/Bad/WrongType"}));
    EXPECT_TRUE(Resources::LoadAll("Prefabs/NoFolder").empty());
}

TEST_F(TemplateTest, RectTransformsFollowTheirParent) {
    GameObject* parent = fx.game.scene().CreateGameObject("Parent");
    auto* prt = parent->AddComponent<RectTransform>();
    prt->set_sizeDelta({400, 200});
    GameObject* child = fx.game.scene().CreateGameObject("Child", parent->transform());
    auto* rt = child->AddComponent<RectTransform>();
    rt->set_anchorMin({1, 1});
    rt->set_anchorMax({1, 1});
    rt->set_pivot({1, 1});
    rt->set_sizeDelta({50, 20});
    rt->set_anchoredPosition({-10, -5});
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 190);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().y, 95);
    GameObject* stretch = fx.game.scene().CreateGameObject("Stretch", parent->transform());
    auto* srt = stretch->AddComponent<RectTransform>();
    srt->set_anchorMin({0, 0});
    srt->set_anchorMax({1, 1});
    srt->set_sizeDelta({-20, -20});
    EXPECT_FLOAT_EQ(srt->rect().width, 380);
    prt->set_sizeDelta({600, 200});
    EXPECT_FLOAT_EQ(srt->rect().width, 580);
    EXPECT_FLOAT_EQ(child->transform()->localPosition().x, 290) << "a parent resize lays the children out again";
}
