#include "screens/TopCoinUI.h"

#include <charconv>
#include <string>

#include "core/GameTools.h"
#include "level/OrvoSceneManager.h"
#include "platform/ComponentRegistry.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Mathf.h"
#include "platform/Ref.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "platform/Toggle.h"
#include "screens/ScreenParts.h"

using namespace orvo;

ORVO_REGISTER_COMPONENT(TopCoinUI)

namespace {
// The label's number, when it is one decimal integer and nothing else.
bool ParseDecimal(const std::string& s, int& out) {
    const char* first = s.data();
    const char* last = s.data() + s.size();
    auto [end, ec] = std::from_chars(first, last, out);
    return ec == std::errc() && end == last && first != last;
}
}  // namespace

void TopCoinUI::Init() {
    UIBase::Init();
    Keys.clear();
    for (Transform* slot : ScreenParts::Child(this, "Keys")->children())
        Keys.push_back(ScreenParts::On<Toggle>(this, slot));
    SetKeys();
    Ref<TopCoinUI> self(this);
    GameTools::updateKeyCountAction += [self] { if (self) self->SetKeys(); };
    CoinText = ScreenParts::On<Text>(this, ScreenParts::FirstChild(this, ScreenParts::Child(this, "Coin")));
    LevelText = ScreenParts::Get<Text>(this, "LevelText");
    SetLevelText();
    GameTools::UpdateLevelAction += [self] { if (self) self->SetLevelText(); };
}

void TopCoinUI::Open() {
    SetCoinText();
    SetKeys();
    gameObject()->SetActive(true);
    UIBase::Open();
}

void TopCoinUI::Close() {
    gameObject()->SetActive(false);
    UIBase::Close();
}

void TopCoinUI::SetKeys() {
    int held = GameTools::KeyCount();
    for (size_t i = 0; i < Keys.size(); ++i) Keys[i]->set_isOn(static_cast<int>(i) < held);
}

void TopCoinUI::SetLevelText() {
    // The level on the pitch: the stored one, unless a development run
    // placed another.
    const int level = OrvoSceneManager::HasInstance() ? OrvoSceneManager::Instance()->LevelToPlay() : GameTools::Level();
    LevelText->text = "Lv." + std::to_string(level);
}

void TopCoinUI::SetCoinText() { CoinText->text = std::to_string(GameTools::Coin()); }

void TopCoinUI::SetCoinText(std::function<void()> callback) {
    if (!gameObject()->activeInHierarchy()) {
        // A hidden bar runs no routine, and a result screen waiting on its
        // count-up would wait for ever: after the same time the bar shows the
        // total and the caller goes on.
        Log::Warning("TopCoinUI: the top bar is hidden; its coin count-up is skipped");
        Invoke("CoinTextAim", kCountSeconds + kPauseSeconds, [this, callback = std::move(callback)] {
            SetCoinText();
            if (callback) callback();
        });
        return;
    }
    StartCoroutine("CoinTextAim", CoinTextAim(std::move(callback)));
}

Routine TopCoinUI::CoinTextAim(std::function<void()> callback) {
    int start = 0;
    if (!ParseDecimal(CoinText->text, start)) {
        // Only this bar writes the label, always a number; should anything
        // else ever have written it, count from the stored total instead.
        Log::Warning("TopCoinUI: the coin label \"{}\" is not a decimal integer; counting from the stored total",
                     CoinText->text);
        start = GameTools::Coin();
    }
    float remaining = kCountSeconds;
    co_await NextFrame{};
    while (true) {
        remaining -= Time::deltaTime();
        float t = Mathf::Clamp01(1.0f - remaining);
        int target = GameTools::Coin();
        if (t >= 1.0f) {
            // The last frame shows the total itself, exact even where a
            // float could not hold it.
            CoinText->text = std::to_string(target);
        } else {
            float v = static_cast<float>(start) + static_cast<float>(static_cast<long long>(target) - start) * t;
            CoinText->text = std::to_string(static_cast<long long>(v));
        }
        if (remaining > 0) {
            co_await NextFrame{};
            continue;
        }
        break;
    }
    co_await WaitForSeconds{kPauseSeconds};
    if (callback) callback();
}
