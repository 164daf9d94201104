#pragma once
// The lost-level screen: skip to the next level for a rewarded advert, or
// retry the same level.
#include "core/UIBase.h"

namespace orvo {
class Button;
}

class ReviveUI : public UIBase {
public:
    const char* TypeName() const override { return "ReviveUI"; }

    void Init() override;
    void Open() override;
    void Close() override;

    void OnSkipBut();
    void OnRetryBut();

    orvo::Button* skipButton() const { return SkipBut; }
    orvo::Button* retryButton() const { return RetryBut; }

private:
    orvo::Button* SkipBut = nullptr;
    orvo::Button* RetryBut = nullptr;
};
