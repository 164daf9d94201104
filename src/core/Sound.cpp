/*
 * Fills one sound entry from a record and resolves its clip path to loaded audio, reporting
 * failures against the "clip" field.
 */
#include "core/Sound.h"

#include "platform/ContentError.h"

using namespace orvo;

void Sound::ReadRecord(const RecordReader& reader) {
    reader.Read("name", name);
    // An entry without this field is accepted and keeps a null clip; once the field is present,
    // the clip must load.
    if (reader.Has("clip")) {
        RecordReader at = reader.Child("clip");
        std::string path;
        at.ReadValue(path);
        try {
            clip = AudioClip::Load(path);
        } catch (const ContentError& e) {
            // Name the table entry as well as the sound file.
            at.Fail(e.what());
        }
        if (!clip) at.Fail("no sound file \"" + path + "\" (.wav or .ogg) under the content folder");
    }
    reader.Read("volume", volume);
    reader.Read("volumeVariance", volumeVariance);
    reader.Read("pitch", pitch);
    reader.Read("pitchVariance", pitchVariance);
    reader.Read("loop", loop);
}
