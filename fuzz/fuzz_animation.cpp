// Animation clips and animator controllers (content/Animations): any text
// either parses into a clip or controller that samples without fault, or
// fails with a ContentError. A controller's clip paths resolve against the
// real content.
#include <cmath>
#include <cstdlib>

#include "FuzzSetup.h"
#include "platform/AnimationClip.h"
#include "platform/AnimatorController.h"
#include "platform/ContentError.h"
#include "platform/RecordReader.h"

using namespace orvo;

namespace {

// The checks are written as negated comparisons so that NaN, which fails every comparison, aborts
// too.
void Sample(const AnimationClip& clip) {
    if (!(clip.length() > 0)) std::abort();
    // The start, an inner point, the exact end and a time past it: a length of 2 gives 0, 0.74, 2
    // and 5.1.
    for (float t : {0.0f, clip.length() * 0.37f, clip.length(), clip.length() * 2.5f + 0.1f}) {
        const float at = clip.WrapTime(t);
        if (!(at >= 0 && at <= clip.length())) std::abort();
        // The sampled values are dropped; the calls only have to run without a fault.
        for (const AnimationClip::Curve& curve : clip.curves()) {
            (void)clip.SampleRotation(curve, at);
            (void)clip.SamplePosition(curve, at);
        }
    }
}

// Checks that every index the controller holds lands inside the list it points into.
void CheckController(const AnimatorController& c) {
    const int states = static_cast<int>(c.states().size());
    const int triggers = static_cast<int>(c.triggers().size());
    if (states == 0 || c.defaultState() < 0 || c.defaultState() >= states) std::abort();
    for (const AnimatorController::Transition& t : c.transitions()) {
        // kAnyState is the one source allowed outside the state range; a target must be a real
        // state.
        if (t.from != AnimatorController::kAnyState && (t.from < 0 || t.from >= states)) std::abort();
        if (t.to < 0 || t.to >= states || t.trigger < 0 || t.trigger >= triggers) std::abort();
    }
    for (const AnimatorController::State& s : c.states()) {
        // The null test comes first because the size test dereferences the clip. curveBones runs
        // parallel to the clip's curves, one bone index for each.
        if (!s.clip || s.curveBones.size() != s.clip->curves().size()) std::abort();
        for (int bone : s.curveBones)
            if (bone < 0 || bone >= static_cast<int>(c.bones().size())) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzSetup::Quiet();
    FuzzSetup::UseContent();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json json;
    try {
        json = RecordReader::ParseText(FuzzSetup::Text(data, size), "fuzz.json");
    } catch (const ContentError&) {
        return 0;
    }
    const RecordReader reader(json, "fuzz.json");
    try {
        // Each parser has its own try, so text refused as a clip still reaches the controller
        // parser. Any exception other than ContentError escapes and counts as a finding.
        Sample(AnimationClip::Parse(reader, "Fuzz"));
    } catch (const ContentError&) {
    }
    try {
        CheckController(AnimatorController::Parse(reader, "Fuzz"));
    } catch (const ContentError&) {
    }
    return 0;
}
