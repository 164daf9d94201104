/*
 * Holds a list of sounds and fills it from a record's "sounds" field.
 */
#pragma once
// The sound table record ("Prefabs/Data/AudioData").
#include <vector>

#include "core/Sound.h"
#include "platform/RecordReader.h"

class AudioData {
public:
    std::vector<Sound> sounds;

    void ReadRecord(const orvo::RecordReader& reader) { reader.Read("sounds", sounds); }
};
