#pragma once
// The advert controller. For now it holds the banner placeholder that
// start-up creates; the placement centres join it with the advert system.
#include "core/Single.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"

class AdsController : public Brantel::Single<AdsController> {
public:
    // The banner placeholder image on the Top layer; the banner adapter
    // hides it once a banner shows.
    orvo::Ref<orvo::GameObject> BannerImage;

private:
    friend class Brantel::Single<AdsController>;
    AdsController() = default;
};
