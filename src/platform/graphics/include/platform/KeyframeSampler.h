#pragma once
// Where a time falls among keyframes, for every keyed animation of the
// engine (the 3D clips of AnimationClip and the 2D skeleton of
// SkeletonGraphic): the key at or before the time, the key after it and
// the fraction of the way between them. Keys are few per channel, so a
// linear walk beats a search.
#include <cstddef>
#include <vector>

namespace orvo {

class KeyframeSampler {
public:
    struct Span {
        size_t index = 0;    // the key at or before the time (the last key past the end)
        size_t next = 0;     // the key after it (itself at the ends of a track that holds)
        float fraction = 0;  // 0..1 from index toward next
    };

    // `keys` (at least one, times not decreasing) with `timeOf(key)` their
    // times. Before the first key and after the last a track holds its end
    // value; with `loopLength` > 0 it instead runs from its last key back to
    // its first across the end of the loop, which is `loopLength` long.
    template <class Key, class TimeOf>
    static Span Locate(const std::vector<Key>& keys, TimeOf timeOf, float time, float loopLength = 0) {
        Span s;
        const size_t last = keys.size() - 1;
        const bool wraps = loopLength > 0 && keys.size() > 1;
        const float wrapSpan = loopLength - timeOf(keys[last]) + timeOf(keys[0]);
        if (time < timeOf(keys[0])) {
            s.index = wraps ? last : 0;
            s.next = 0;
            if (wraps && wrapSpan > 0) s.fraction = (time + loopLength - timeOf(keys[last])) / wrapSpan;
            return s;
        }
        while (s.index < last && timeOf(keys[s.index + 1]) <= time) ++s.index;
        s.next = s.index;
        if (s.index < last) {
            s.next = s.index + 1;
            s.fraction = (time - timeOf(keys[s.index])) / (timeOf(keys[s.next]) - timeOf(keys[s.index]));
        } else if (wraps) {
            s.next = 0;
            if (wrapSpan > 0) s.fraction = (time - timeOf(keys[last])) / wrapSpan;
        }
        return s;
    }
};

}  // namespace orvo
