/*
 * Inspects the JSON templates, records and ball pictures under the resource root and gathers a
 * list of faults instead of stopping at the first. Run empties both lists, then ValidateAll notes
 * every template that fails to validate in invalid_; Build consults that list, so validation has
 * to come before the other checks. Those checks mostly build an instance, probe its children and
 * components, add to faults_ and destroy the instance again. The ball names read from the picture
 * folders are the yardstick for the shop and chest screens. RunTool turns the result into printed
 * lines and an exit code.
 */
#include "app/ContentCheck.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <map>
#include <regex>

#include "ads/AdsData.h"
#include "ads/AdvertisementData.h"
#include "core/AudioData.h"
#include "core/AudioManager.h"
#include "core/GlobalCanvas.h"
#include "core/UIBase.h"
#include "app/CoplanarCheck.h"
#include "level/IkRagdoll.h"
#include "level/ObjectPool.h"
#include "level/PlayerScript.h"
#include "level/PropGetFX.h"
#include "level/PropScript.h"
#include "platform/Graphic.h"
#include "platform/Sprite.h"
#include "platform/Text.h"
#include "platform/Toggle.h"
#include "screens/LoadResource.h"
#include "screens/ShopItemEnum.h"
#include "screens/ShopItemScript.h"
#include "platform/Camera.h"
#include "platform/CanvasGroup.h"
#include "platform/Collider.h"
#include "platform/ContentError.h"
#include "platform/GameObject.h"
#include "platform/ParticleSystem.h"
#include "platform/RectTransform.h"
#include "platform/Resources.h"
#include "platform/Template.h"

using namespace orvo;
namespace fs = std::filesystem;

namespace {
// Folders whose files are records, not object templates.
bool IsRecordFolder(const std::string& resourcePath) { return resourcePath.rfind("Prefabs/Data/", 0) == 0; }

std::vector<std::string> TemplatePaths() {
    std::vector<std::string> out;
    fs::path root(Resources::Root());
    for (const char* top : {"Prefabs", "Scenes"}) {
        std::error_code ec;
        // A missing top folder is passed over without a fault; the error_code overloads keep file
        // system errors from being thrown.
        if (!fs::is_directory(root / top, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(root / top, ec); it != fs::recursive_directory_iterator();
             it.increment(ec)) {
            if (ec) break;
            if (!it->is_regular_file() || it->path().extension() != ".json") continue;
            // generic_string writes forward slashes on every platform, which the prefix test in
            // IsRecordFolder and the text comparison in Build depend on.
            std::string rel = fs::relative(it->path(), root).replace_extension().generic_string();
            if (!IsRecordFolder(rel)) out.push_back(rel);
        }
    }
    // Directory iteration has no guaranteed order, so sorting keeps the order of the reported
    // faults steady from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

// Climbs from the object to its topmost parent and puts each name in front, so GoalPos below Pos
// below a root named Panl0 reads "Panl0/Pos/GoalPos".
std::string ObjectPathOf(const GameObject* obj) {
    std::string path = obj->name();
    for (const Transform* t = obj->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}

// One trigger among several colliders is enough; an object without colliders gives false.
bool HasTrigger(const GameObject* obj) {
    for (Collider* c : obj->GetComponents<Collider>())
        if (c->isTrigger()) return true;
    return false;
}

// Appends the object itself first and then its whole subtree, depth first, so the root is part of
// the list and is held to the same tag rules.
void Collect(GameObject* obj, std::vector<GameObject*>& out) {
    out.push_back(obj);
    for (Transform* child : obj->transform()->children()) Collect(child->gameObject(), out);
}
}  // namespace

// Joins the parts as "file: object path: what"; an empty object path is left out together with its
// colon.
std::string ContentCheck::Fault::Text() const {
    std::string text = file;
    if (!objectPath.empty()) text += ": " + objectPath;
    return text + ": " + what;
}

// For faults that are known by resource path. Faults that come from a ContentError already carry
// their file and go straight into faults_.
void ContentCheck::Add(const std::string& resourcePath, const std::string& objectPath, const std::string& what) {
    std::string file = Resources::FilePath(resourcePath);
    // With no file to point at, as for a missing template, the fault names the place where the
    // JSON file is expected.
    if (file.empty()) file = Resources::Root() + "/" + resourcePath + ".json";
    faults_.push_back({file, objectPath, what});
}

// Clearing first lets the same object run twice without repeating old faults. The order of the
// calls after ValidateAll only decides the order of the report.
std::vector<ContentCheck::Fault> ContentCheck::Run() {
    faults_.clear();
    invalid_.clear();
    ValidateAll();
    CheckLayoutTable();
    CheckPoolTemplates();
    CheckCatalogue();
    CheckStartupResources();
    return faults_;
}

void ContentCheck::ValidateAll() {
    for (const std::string& path : TemplatePaths()) {
        // The try block sits inside the loop so that one broken template does not hide the faults
        // of those after it.
        try {
            const Template* t = Resources::Load(path);
            if (!t) continue;
            t->Validate();
        } catch (const ContentError& e) {
            // Remembering the path keeps Build from instantiating this template later and
            // reporting the same error again.
            invalid_.push_back(path);
            faults_.push_back({e.file(), e.jsonPath(), e.detail()});
        }
    }
}

// The caller owns the returned instance and has to destroy it. Null means that a fault is already
// on record, so callers simply skip their checks and add nothing.
GameObject* ContentCheck::Build(const std::string& resourcePath) {
    // Compared as plain text, so a caller has to spell the path exactly as TemplatePaths does.
    if (std::find(invalid_.begin(), invalid_.end(), resourcePath) != invalid_.end()) return nullptr;
    if (!Resources::Exists(resourcePath)) {
        Add(resourcePath, "", "missing template \"" + resourcePath + "\"");
        return nullptr;
    }
    // A ContentError can still surface while the instance is built; it becomes a fault here so
    // that the remaining checks go on.
    try {
        return Resources::Instantiate(resourcePath);
    } catch (const ContentError& e) {
        faults_.push_back({e.file(), e.jsonPath(), e.detail()});
        return nullptr;
    }
}

// The path is relative to the root and may span levels: "Pos/GoalPos" fails if either Pos or
// GoalPos is absent. The fault is filed under the root, since the child itself has no path yet.
void ContentCheck::RequireChild(const std::string& resourcePath, GameObject* root, const std::string& path) {
    if (!root->transform()->Find(path)) Add(resourcePath, root->name(), "lacks the child \"" + path + "\"");
}

// An empty path means the root itself. A child that is not found is skipped silently, because the
// layout check has already reported it through RequireChild.
void ContentCheck::RequireTrigger(const std::string& resourcePath, GameObject* root, const std::string& path) {
    Transform* t = path.empty() ? root->transform() : root->transform()->Find(path);
    if (t && !HasTrigger(t->gameObject()))
        Add(resourcePath, ObjectPathOf(t->gameObject()), "needs a trigger collider (isTrigger) on this object");
}

// Checks the count, then the shape of each name, then that the numbers run without a gap.
void ContentCheck::CheckLayoutTable() {
    std::vector<std::string> layouts = Resources::LoadAll(ObjectPool::kPanlFolder);
    const std::string folder = ObjectPool::kPanlFolder;
    if (static_cast<int>(layouts.size()) < ObjectPool::kMinimumPanlCount)
        faults_.push_back({Resources::Root() + "/" + folder, "",
                           "needs at least " + std::to_string(ObjectPool::kMinimumPanlCount) +
                               " layouts Panl0, Panl1, Panl2, …; found " + std::to_string(layouts.size())});
    // Allows no leading zeros and no subfolders: Panl0 and Panl10 match, Panl01 does not.
    std::regex name("^" + folder + "/Panl(0|[1-9][0-9]*)$");
    for (const std::string& path : layouts)
        if (!std::regex_match(path, name))
            Add(path, "", "is not a layout name: the folder holds only Panl0 … Panl" +
                              std::to_string(layouts.size() - 1));
    // Counts up to the number of files found, which exposes gaps. With Panl0, Panl1 and Panl3 the
    // size is 3, so n runs from 0 to 2 and Panl2 is reported missing, although all three names
    // match the pattern.
    for (size_t n = 0; n < layouts.size(); ++n) {
        std::string path = folder + "/Panl" + std::to_string(n);
        if (!Resources::Exists(path)) {
            Add(path, "", "missing: " + std::to_string(layouts.size()) + " layouts must be Panl0 … Panl" +
                              std::to_string(layouts.size() - 1));
            continue;
        }
        CheckLayout(path, false);
    }
    // The coin level lies outside the numbered series and is held to a shorter list of children.
    CheckLayout(ObjectPool::kCoinLevelPath, true);
}

void ContentCheck::CheckLayout(const std::string& path, bool coinLevel) {
    GameObject* root = Build(path);
    if (!root) return;
    std::vector<std::string> children = {"Pos", "Pos/GoalPos", "Pos/Player", "Pos/CoinPos"};
    // Only ordinary layouts need the AI, key and box positions and the Border; a coin level
    // without them is no fault.
    if (!coinLevel)
        for (const char* c : {"Pos/AIPos", "Pos/KeyPos", "Pos/BoxPos", "Border"}) children.push_back(c);
    for (const std::string& child : children) RequireChild(path, root, child);
    RequireTrigger(path, root, "Pos/GoalPos");
    if (!coinLevel) RequireTrigger(path, root, "Border");

    std::vector<GameObject*> all;
    Collect(root, all);
    // A Plane tag alone is not enough: the object also needs a collider that is not a trigger. One
    // such object anywhere in the layout will do.
    bool pitch = std::any_of(all.begin(), all.end(), [](GameObject* o) {
        return o->CompareTag("Plane") && o->GetComponent<Collider>() && !o->GetComponent<Collider>()->isTrigger();
    });
    if (!pitch) Add(path, root->name(), "has no pitch: no object tagged \"Plane\" with a solid collider");
    for (GameObject* o : all)
        if (o->CompareTag("Player"))
            Add(path, ObjectPathOf(o), "is tagged \"Player\", which only the ball may be");
    // Has to run before the instance is destroyed, since it reads the renderers and their
    // transforms. Each overlap is filed under the first object, and the text of What names the
    // second.
    for (const CoplanarCheck::Overlap& o : CoplanarCheck::Find(root)) Add(path, o.first, o.What());
    Object::DestroyImmediate(root);
}

void ContentCheck::CheckBall(const std::string& path) {
    GameObject* ball = Build(path);
    if (!ball) return;
    // An empty string means that nothing is missing; otherwise the text is used as the fault as it
    // stands.
    std::string missing = PlayerScript::MissingParts(ball);
    if (!missing.empty()) Add(path, ball->name(), missing);
    if (ball->GetComponent<PlayerScript>())
        Add(path, ball->name(), "carries a PlayerScript; the pool attaches it (the ball would get two)");
    Object::DestroyImmediate(ball);
}

void ContentCheck::CheckPoolTemplates() {
    // The folder constant is joined to the name with no slash in between, unlike kPanlFolder, so
    // the constant has to bring its own separator. The prop folder below works the same way.
    std::string defaultBall = std::string(ObjectPool::kBallFolder) + "Coin4";
    // Asked for by name because the loop below sees only templates that exist and could not notice
    // that this one is absent.
    if (!Resources::Exists(defaultBall)) Add(defaultBall, "", "missing template of the default ball");
    for (const std::string& path : Resources::LoadAll("Prefabs/Ball")) CheckBall(path);

    if (GameObject* ai = Build(ObjectPool::kAIPath)) {
        if (!ai->GetComponent<IkRagdoll>()) Add(ObjectPool::kAIPath, ai->name(), "needs an IkRagdoll component on its root");
        std::string missing = IkRagdoll::MissingParts(ai);
        if (!missing.empty()) Add(ObjectPool::kAIPath, ai->name(), missing);
        Object::DestroyImmediate(ai);
    }
    for (PropType type : {PropType::Coin, PropType::Key}) {
        std::string path = ObjectPool::kPropFolder + std::string(PropTypeName(type));
        GameObject* prop = Build(path);
        if (!prop) continue;
        // The empty path puts the demand on the prop's root: a trigger on a child does not count.
        RequireTrigger(path, prop, "");
        if (prop->GetComponent<PropScript>())
            Add(path, prop->name(), "carries a PropScript; the pool attaches it");
        Object::DestroyImmediate(prop);
    }
    if (GameObject* fx = Build(ObjectPool::kGetFXPath)) {
        if (!fx->GetComponent<ParticleSystem>()) Add(ObjectPool::kGetFXPath, fx->name(), "needs a ParticleSystem on its root");
        if (!fx->GetComponent<PropGetFX>()) Add(ObjectPool::kGetFXPath, fx->name(), "needs a PropGetFX component on its root");
        Object::DestroyImmediate(fx);
    }
    if (GameObject* fx = Build(ObjectPool::kGoalFXPath)) {
        if (!fx->GetComponent<ParticleSystem>()) Add(ObjectPool::kGoalFXPath, fx->name(), "needs a ParticleSystem on its root");
        Object::DestroyImmediate(fx);
    }
}

// The readable pictures define which balls exist. The first half collects their names by kind, and
// the second half holds the shop and chest screens against those names.
void ContentCheck::CheckCatalogue() {
    std::map<ShopItemEnum, std::vector<std::string>> names;
    // Remembers the kind under which each ball name was first met, to catch a name used by two
    // kinds.
    std::map<std::string, std::string> kindOf;
    for (ShopItemEnum kind : kShopItemKinds) {
        const std::string folder = LoadResource::FolderOf(kind);
        std::vector<std::string> pictures = Resources::LoadAll(folder, ".png");
        if (pictures.empty())
            faults_.push_back({Resources::Root() + "/" + folder, "", "holds no ball pictures (.png)"});
        for (const std::string& path : pictures) {
            // Keeps what follows the last slash. Without a slash, npos + 1 wraps to 0 and the
            // whole path is the name.
            std::string name = path.substr(path.rfind('/') + 1);
            std::string file = Resources::FilePath(path, ".png");
            // A picture that cannot be read is left out of the names, so it causes no further
            // faults about templates, models or shop items.
            if (!Sprite::Load(path)) {
                faults_.push_back({file, "", "is not a readable PNG picture"});
                continue;
            }
            // emplace leaves an existing entry alone, so it->second is the earlier kind. The name
            // is still listed under both kinds and the checks below go on with it.
            if (auto [it, fresh] = kindOf.emplace(name, ShopItemEnumName(kind)); !fresh)
                faults_.push_back({file, "", "names a ball that is also a " + it->second +
                                                 " ball; a ball name belongs to one kind only"});
            // By this naming rule a ball called Debris_3_Name needs 4 fragments.
            if (kind == ShopItemEnum::Debris && !ShopItemScript::DebrisCountOf(name))
                faults_.push_back({file, "", "is a Debris ball whose name lacks the fragment number: "
                                             "Debris_<n>_<Name> needs n + 1 fragments"});
            std::string ball = std::string(ObjectPool::kBallFolder) + name;
            // Looks from picture to template; CheckPoolTemplates goes the other way and examines
            // the ball templates that exist.
            if (!Resources::Exists(ball)) Add(ball, "", "missing: the template of the ball \"" + name + "\"");
            names[kind].push_back(name);
        }
    }
    // operator[] creates an empty list for a kind without pictures, so the search below then
    // reports the default ball as lacking. The reference stays valid when later lookups insert
    // into the map.
    const auto& coins = names[ShopItemEnum::Coin];
    if (std::find(coins.begin(), coins.end(), "Coin4") == coins.end())
        faults_.push_back({Resources::Root() + "/" + LoadResource::FolderOf(ShopItemEnum::Coin), "",
                           "lacks the picture of the default ball Coin4"});

    const std::string shopPath = "Prefabs/UI/ShopUI";
    if (GameObject* shop = Build(shopPath)) {
        std::vector<std::string> all;
        // The display holder has to carry a model for every ball, so the names of all kinds are
        // joined into one list.
        for (ShopItemEnum kind : kShopItemKinds) all.insert(all.end(), names[kind].begin(), names[kind].end());
        CheckModels(shopPath, shop, "BallShow", true, all);
        // The numbers 0, 1 and 2 are cast back to ShopItemEnum in CheckShopPage, so they have to
        // stay in step with the values of Coin, Box and Debris.
        CheckShopPage(shopPath, shop, "BallGoods/CoinBalls", 0, names[ShopItemEnum::Coin]);
        CheckShopPage(shopPath, shop, "BallGoods/BoxBalls", 1, names[ShopItemEnum::Box]);
        CheckShopPage(shopPath, shop, "BallGoods/DebrisBalls", 2, names[ShopItemEnum::Debris]);
        Object::DestroyImmediate(shop);
    }
    const std::string chestPath = "Prefabs/UI/RanBoxUI";
    if (GameObject* chest = Build(chestPath)) {
        // The chest screen is held against the Box balls alone, once in its display and once in
        // the holder for the new ball.
        CheckModels(chestPath, chest, "BullShow", true, names[ShopItemEnum::Box]);
        CheckModels(chestPath, chest, "NewBall/Ball", false, names[ShopItemEnum::Box]);
        Object::DestroyImmediate(chest);
    }
}

void ContentCheck::CheckModels(const std::string& screenPath, GameObject* screen, const std::string& holderPath,
                               bool firstChild, const std::vector<std::string>& names) {
    Transform* holder = screen->transform()->Find(holderPath);
    // With firstChild the models sit one level deeper. A holder without children turns into null
    // here and is reported as missing, with "/<first child>" added to its path.
    if (holder && firstChild) holder = holder->childCount() > 0 ? holder->GetChild(0) : nullptr;
    std::string where = holderPath + (firstChild ? "/<first child>" : "");
    if (!holder) {
        Add(screenPath, where, "is missing: the holder of the ball models");
        return;
    }
    // Works in one direction only: every ball needs a model, but a model without a ball is not
    // reported.
    for (const std::string& name : names)
        if (!holder->Find(name)) Add(screenPath, ObjectPathOf(holder->gameObject()), "has no model of the ball \"" + name + "\"");
}

void ContentCheck::CheckShopPage(const std::string& screenPath, GameObject* screen, const std::string& page, int kind,
                                 const std::vector<std::string>& names) {
    Transform* p = screen->transform()->Find(page);
    if (!p) {
        Add(screenPath, page, "is missing: a page of the shop");
        return;
    }
    // Only the number of names is compared, not the names themselves: 9 items for 10 pictures is a
    // fault. The items are still examined one by one afterwards.
    if (p->childCount() != static_cast<int>(names.size()))
        Add(screenPath, page, "has " + std::to_string(p->childCount()) + " items for " + std::to_string(names.size()) +
                                  " balls in " + LoadResource::FolderOf(static_cast<ShopItemEnum>(kind)));
    for (Transform* item : p->children()) {
        std::string at = page + "/" + item->gameObject()->name();
        auto* toggle = item->gameObject()->GetComponent<Toggle>();
        if (!toggle) {
            Add(screenPath, at, "needs a Toggle: every child of a page is a ball item");
            continue;
        }
        // The null test comes first in each of these conditions, so a toggle without a graphic is
        // reported rather than dereferenced.
        if (!toggle->targetGraphic() || !toggle->targetGraphic()->transform()->Find("BGDG"))
            Add(screenPath, at, "needs a background graphic with the blink overlay \"BGDG\"");
        if (!toggle->graphic() || toggle->graphic()->transform()->childCount() == 0)
            Add(screenPath, at, "needs an on-state graphic whose first child shows the ball picture");
        // Only Debris items show a fragment count. The chained tests make sure a child exists
        // before GetChild(0) is called.
        if (kind == static_cast<int>(ShopItemEnum::Debris)) {
            Transform* counter = item->Find("Text");
            if (!counter || counter->childCount() == 0 || !counter->GetChild(0)->gameObject()->GetComponent<Text>())
                Add(screenPath, at, "needs a \"Text\" child whose first child is the fragment label");
        }
    }
}

void ContentCheck::CheckStartupResources() {
    const std::string firstScene = "Scenes/Main";
    if (!Resources::Exists(firstScene)) Add(firstScene, "", "missing: the first scene, which starts the game");
    // A generic lambda, since the records differ in type. Loading alone is the test: the filled
    // values are not looked at afterwards, and a ContentError becomes a fault.
    auto record = [this](const std::string& path, auto& value) {
        try {
            if (!Resources::LoadRecord(path, value)) Add(path, "", "missing record \"" + path + "\"");
        } catch (const ContentError& e) {
            faults_.push_back({e.file(), e.jsonPath(), e.detail()});
        }
    };
    AdsData ads;
    record("AdsData", ads);
    AdvertisementData settings;
    record("AdvertisementData", settings);
    CheckUIRoot();
    CheckScreens();
    const std::string banner = "Prefabs/UI/BannerImage";
    if (GameObject* image = Build(banner)) {
        if (!image->GetComponent<RectTransform>())
            Add(banner, image->name(), "needs a RectTransform: start-up sets the banner placeholder's height");
        Object::DestroyImmediate(image);
    }
    CheckSoundTable();
}

void ContentCheck::CheckUIRoot() {
    const std::string path = GlobalCanvas::kRootTemplate;
    GameObject* root = Build(path);
    if (!root) return;
    // Each deeper check runs only if its parent was found, so a missing canvas yields one fault
    // instead of further ones about its mask and layers.
    Transform* canvas = root->transform()->Find("GlobalCanvas");
    if (!canvas) Add(path, root->name(), "lacks the child \"GlobalCanvas\"");
    else if (!canvas->gameObject()->GetComponent<CanvasGroup>())
        Add(path, "GlobalCanvas", "needs a CanvasGroup");
    Transform* mask = canvas ? canvas->Find("UIMask") : nullptr;
    if (canvas && !mask) Add(path, "GlobalCanvas", "lacks the child \"UIMask\"");
    else if (mask && !mask->gameObject()->GetComponent<CanvasGroup>())
        Add(path, "GlobalCanvas/UIMask", "needs a CanvasGroup");
    // The layers Down, Middle, MiddleTop and Top are the canvas's first four children.
    if (canvas && canvas->childCount() < 4)
        Add(path, "GlobalCanvas", "needs the four layers Down, Middle, MiddleTop and Top as its first children; has " +
                                      std::to_string(canvas->childCount()) + " children");
    // Looked up directly under the root, so the camera is checked even when the canvas is missing.
    Transform* camera = root->transform()->Find("UICamera");
    if (!camera) Add(path, root->name(), "lacks the child \"UICamera\"");
    else if (!camera->gameObject()->GetComponent<Camera>())
        Add(path, "UICamera", "needs a Camera");
    Object::DestroyImmediate(root);
}

void ContentCheck::CheckScreens() {
    for (const char* name : GlobalCanvas::kScreens) {
        const std::string path = std::string("Prefabs/UI/") + name;
        GameObject* screen = Build(path);
        if (!screen) continue;
        // Asks for the common base UIBase, so this does not tell whether the component belongs to
        // this particular screen.
        if (!screen->GetComponent<UIBase>()) Add(path, screen->name(), "needs the screen's component on its root");
        if (!screen->GetComponent<CanvasGroup>()) Add(path, screen->name(), "needs a CanvasGroup on its root");
        Object::DestroyImmediate(screen);
    }
}

void ContentCheck::CheckSoundTable() {
    const std::string path = AudioManager::kAudioDataPath;
    AudioData table;
    try {
        if (!Resources::LoadRecord(path, table)) {
            Add(path, "", "missing record \"" + path + "\": the sound table");
            // Without a table every sound would be reported as missing, so the one fault about the
            // record has to do.
            return;
        }
    } catch (const ContentError& e) {
        faults_.push_back({e.file(), e.jsonPath(), e.detail()});
        return;
    }
    for (const char* name : AudioManager::kGameSounds) {
        // Takes the first entry with the name, so of two entries only the first has its clip
        // checked. Sounds in the table that the game's list does not name are not reported.
        auto it = std::find_if(table.sounds.begin(), table.sounds.end(), [&](const Sound& s) { return s.name == name; });
        if (it == table.sounds.end()) Add(path, "", std::string("has no sound \"") + name + "\", which the game plays");
        else if (!it->clip) Add(path, "", std::string("the sound \"") + name + "\" has no clip");
    }
}

// Exits with 1 however many faults there are, so the count never has to fit into an exit status.
int ContentCheck::RunTool() {
    ContentCheck check;
    std::vector<Fault> faults = check.Run();
    for (const Fault& f : faults) std::printf("%s\n", f.Text().c_str());
    if (faults.empty()) {
        // Walks the folders again just for the count, which leaves out the record folder, as
        // validation does.
        std::printf("content check: %zu templates under %s, no faults\n", TemplatePaths().size(),
                    Resources::Root().c_str());
        return 0;
    }
    std::printf("content check: %zu fault%s\n", faults.size(), faults.size() == 1 ? "" : "s");
    return 1;
}
