// The z-fighting part of the content check: faces of two renderers that lie
// in one plane, face one way and overlap are found; faces that only touch,
// lie apart, face each other or look exactly alike are not. End to end, the
// check names such a pair in a layout of a small content fixture.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "RunExe.h"
#include "TestEngine.h"
#include "app/CoplanarCheck.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Transform.h"

using ::testing::HasSubstr;
using ::testing::Not;

using namespace orvo;
namespace fs = std::filesystem;

namespace {
struct Piece {
    const char* mesh;
    Vector3 position;
    Vector3 size;
    Vector3 euler{0, 0, 0};
    Color color = Color(0.2f, 0.6f, 0.2f, 1);
};

struct Case {
    const char* what;
    Piece a, b;
    bool overlaps;
};

const Color kGrass(0.2f, 0.6f, 0.2f, 1);
const Color kApron(0.18f, 0.5f, 0.18f, 1);

MeshRenderer* Add(TestEngine& game, Transform* root, const char* name, const Piece& p) {
    GameObject* obj = game.scene().CreateGameObject(name, root);
    obj->transform()->set_localPosition(p.position);
    obj->transform()->set_localEulerAngles(p.euler);
    auto* r = obj->AddComponent<MeshRenderer>();
    r->mesh = p.mesh;
    r->size = p.size;
    r->color = p.color;
    return r;
}
}  // namespace

TEST(CoplanarCheckTest, FindsSurfacesThatShareAPlaneAndOverlap) {
    const Case cases[] = {
        {"inner pitch on its apron", {"plane", {0, 0, 0}, {40, 1, 100}}, {"plane", {0, 0, 20}, {140, 1, 200}, {}, kApron},
         true},
        {"ground strips overlapping at one height", {"box", {0, -0.5f, 0}, {32, 1, 75}},
         {"box", {0, -0.5f, 50}, {36, 1, 30}, {}, kApron}, true},
        {"strips that only meet along an edge", {"plane", {0, 0, 0}, {10, 1, 10}},
         {"plane", {10, 0, 0}, {10, 1, 10}, {}, kApron}, false},
        {"a step down", {"plane", {0, 0, 0}, {10, 1, 10}}, {"plane", {0, -0.05f, 0}, {30, 1, 30}, {}, kApron}, false},
        {"a board standing on the turf (the faces look at each other)", {"plane", {0, 0, 0}, {10, 1, 10}},
         {"box", {0, 1, 0}, {4, 2, 1}, {}, kApron}, false},
        {"white lines crossing (they look alike)", {"box", {0, 0.012f, 0}, {0.3f, 0.02f, 10}, {}, Color::white()},
         {"box", {0, 0.012f, 0}, {10, 0.02f, 0.3f}, {}, Color::white()}, false},
        {"upright panels turned alike", {"quad", {0, 1, 0}, {4, 2, 1}, {0, 30, 0}},
         {"quad", {0.433f, 1.5f, -0.25f}, {4, 2, 1}, {0, 30, 0}, kApron}, true},
        {"a disc lying on the pitch", {"cylinder", {0, 0.1f, 0}, {1, 1, 1}}, {"box", {0, 0.1f, 0}, {5, 0.2f, 5}, {}, kApron},
         true},
    };
    for (const Case& c : cases) {
        TestEngine game;
        GameObject* root = game.scene().CreateGameObject("Layout");
        MeshRenderer* a = Add(game, root->transform(), "A", c.a);
        if (std::string(c.a.mesh) == "cylinder") {
            a->radius = 1;
            a->height = 0.2f;
        }
        Add(game, root->transform(), "B", c.b);
        std::vector<CoplanarCheck::Overlap> found = CoplanarCheck::Find(root);
        if (!c.overlaps) {
            EXPECT_TRUE(found.empty()) << c.what << ": " << (found.empty() ? "" : found[0].What());
            continue;
        }
        ASSERT_EQ(found.size(), 1u) << c.what;
        EXPECT_EQ(found[0].first, "Layout/A") << c.what;
        EXPECT_EQ(found[0].second, "Layout/B") << c.what;
        EXPECT_GT(found[0].area, 0.5f) << c.what;
        EXPECT_THAT(found[0].What(), HasSubstr("z-fighting"));
    }
}

TEST(CoplanarCheckTest, TheContentCheckNamesOverlappingSurfacesOfALayout) {
    TempDir dir;
    fs::path content = dir.path() / "content";
    fs::create_directories(content / "Prefabs/Panl");
    auto plane = [](const char* name, double x, double y, double size, const char* colour) {
        return nlohmann::json{{"name", name},
                              {"position", {x, y, 0}},
                              {"components",
                               {{{"type", "MeshRenderer"}, {"mesh", "plane"}, {"size", {size, 1, size}},
                                 {"color", colour}}}}};
    };
    nlohmann::json layout = {{"name", "Panl0"},
                             {"children",
                              {{{"name", "Pitch"},
                                {"children",
                                 {plane("Inner", 0, 0, 10, "#3E9A3A"), plane("Apron", 5, 0, 30, "#378F34"),
                                  plane("Lower", 0, -0.5, 40, "#2F7A2C"), plane("Beside", 25, 0, 10, "#4CAF47")}}}}}};
    std::ofstream(content / "Prefabs/Panl/Panl0.json") << layout.dump(2);

    ExeResult r = RunOrvo("--check-content --log-level error --content " + content.string());
    EXPECT_NE(r.exitCode, 0) << r.output;
    EXPECT_THAT(r.output,
                HasSubstr("Panl0.json: Panl0/Pitch/Inner: draws a surface in the same plane as Panl0/Pitch/Apron"));
    // The lower plane is a step down and the one beside only touches the
    // apron's edge.
    EXPECT_THAT(r.output, Not(HasSubstr("same plane as Panl0/Pitch/Lower")));
    EXPECT_THAT(r.output, Not(HasSubstr("Panl0/Pitch/Lower: draws")));
    EXPECT_THAT(r.output, Not(HasSubstr("same plane as Panl0/Pitch/Beside")));
    EXPECT_THAT(r.output, Not(HasSubstr("Panl0/Pitch/Apron: draws")));
}
