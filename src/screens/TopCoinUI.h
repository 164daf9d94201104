#pragma once
// The top bar: coin total, one lit slot per key held, and the level number.
// Its coin count-up shows a payout and then runs the caller's next step.
#include <functional>
#include <vector>

#include "core/UIBase.h"
#include "platform/Routine.h"

namespace orvo {
class Text;
class Toggle;
}

class TopCoinUI : public UIBase {
public:
    const char* TypeName() const override { return "TopCoinUI"; }

    static constexpr float kCountSeconds = 1.0f;
    static constexpr float kPauseSeconds = 0.5f;

    void Init() override;
    void Open() override;
    void Close() override;

    void SetKeys();
    void SetLevelText();
    // The stored total, at once.
    void SetCoinText();
    // Counts the label from the number it shows to the stored total over
    // 1 s, waits 0.5 s, then runs the callback. Returns at once.
    void SetCoinText(std::function<void()> callback);

    const std::vector<orvo::Toggle*>& keySlots() const { return Keys; }
    orvo::Text* coinLabel() const { return CoinText; }
    orvo::Text* levelLabel() const { return LevelText; }

private:
    orvo::Routine CoinTextAim(std::function<void()> callback);

    std::vector<orvo::Toggle*> Keys;
    orvo::Text* CoinText = nullptr;
    orvo::Text* LevelText = nullptr;
};
