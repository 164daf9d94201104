#pragma once
// The current advert play settings. The remote configuration replaces them
// whole from a worker thread, so they are published and read through one
// atomic shared pointer; readers take the pointer once and keep using it.
#include <atomic>
#include <memory>

#include "services/RemoteConfigJson.h"

class AdvertisementData {
public:
    AdvertisementData() : CurrendRemoteComfigJson_(std::make_shared<const RemoteConfigJson>()) {}

    std::shared_ptr<const RemoteConfigJson> CurrendRemoteComfigJson() const {
        return std::atomic_load(&CurrendRemoteComfigJson_);
    }
    void SetCurrendRemoteComfigJson(std::shared_ptr<const RemoteConfigJson> settings) {
        std::atomic_store(&CurrendRemoteComfigJson_, std::move(settings));
    }

    void ReadRecord(const orvo::RecordReader& r) {
        if (!r.Has("CurrendRemoteComfigJson")) return;
        auto settings = std::make_shared<RemoteConfigJson>();
        settings->ReadRecord(r.Child("CurrendRemoteComfigJson"));
        SetCurrendRemoteComfigJson(std::move(settings));
    }

private:
    std::shared_ptr<const RemoteConfigJson> CurrendRemoteComfigJson_;
};
