#pragma once
// The advert play settings, one entry per placement.
#include <vector>

#include "services/RemoteConfigData.h"

class RemoteConfigJson {
public:
    std::vector<RemoteConfigData> remoteConfigDatas;

    void ReadRecord(const orvo::RecordReader& r) { r.Read("remoteConfigDatas", remoteConfigDatas); }
};
