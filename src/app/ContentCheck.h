#pragma once
// orvo --check-content: loads every template under the resource root and
// checks what the level code relies on: the layout table (Panl0 …
// Panl(n-1), at least three, each with every child the loader reads), the
// tags "Player" and "Plane", the templates the pool loads and every
// template reference, and the ball catalogue (every ball's picture, display
// models, template and, for Debris balls, the fragment number in its name);
// and what start-up and play load by name: the first scene, the advert
// records, the UI root, every screen, the banner placeholder and the sound
// table with each sound the game plays.
// Each fault names the file, the object path and what
// is missing.
#include <string>
#include <vector>

namespace orvo {
class GameObject;
}

class ContentCheck {
public:
    struct Fault {
        std::string file;
        std::string objectPath;
        std::string what;
        std::string Text() const;
    };

    // Needs a current engine (templates are instantiated to be inspected and
    // destroyed again).
    std::vector<Fault> Run();

    // Prints the faults (or a one-line all-clear) and returns the exit code:
    // 0 clean, 1 with faults.
    static int RunTool();

private:
    void Add(const std::string& resourcePath, const std::string& objectPath, const std::string& what);
    void ValidateAll();
    void CheckLayoutTable();
    void CheckLayout(const std::string& resourcePath, bool coinLevel);
    void CheckPoolTemplates();
    void CheckBall(const std::string& resourcePath);
    void CheckCatalogue();
    void CheckStartupResources();
    void CheckUIRoot();
    void CheckScreens();
    void CheckSoundTable();
    // The models under the holder at `holderPath` (its first child when
    // firstChild) of a screen template: one child per name.
    void CheckModels(const std::string& screenPath, orvo::GameObject* screen, const std::string& holderPath,
                     bool firstChild, const std::vector<std::string>& names);
    void CheckShopPage(const std::string& screenPath, orvo::GameObject* screen, const std::string& page, int kind,
                       const std::vector<std::string>& names);
    // A new instance of a template that passed validation, or null.
    orvo::GameObject* Build(const std::string& resourcePath);
    void RequireChild(const std::string& resourcePath, orvo::GameObject* root, const std::string& path);
    void RequireTrigger(const std::string& resourcePath, orvo::GameObject* root, const std::string& path);

    std::vector<Fault> faults_;
    std::vector<std::string> invalid_;  // templates that failed validation
};
