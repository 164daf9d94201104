/*
 * Parses a touch script into checked lines, then plays them into the engine's InputState as their
 * frames come up. ParseLine checks each line against the one before it, so playback can rely on
 * the order of frames and verbs. OnFrameBegin walks lines_ with next_, and a tap spans two frames
 * through pendingRelease_. Errors from parsing and from playing both end in failed_ and error_,
 * after which OnFrameBegin does nothing.
 */
#include "platform/TouchScript.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/Canvas.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/RectTransform.h"
#include "platform/RectTransformUtility.h"

namespace orvo {

namespace {

// Every white space character but the line break, which getline has taken
// off. Trimming and cutting into words must agree on this set: a line of
// only a vertical tab must not be taken as a word-less command.
constexpr const char* kSpace = " \t\r\v\f";

// For the last word `end` is npos: substr then takes the rest, and the next search from npos finds
// nothing and ends the loop.
std::vector<std::string> Tokens(const std::string& s) {
    std::vector<std::string> out;
    size_t start = s.find_first_not_of(kSpace);
    while (start != std::string::npos) {
        const size_t end = s.find_first_of(kSpace, start);
        out.push_back(s.substr(start, end - start));
        start = s.find_first_not_of(kSpace, end);
    }
    return out;
}

bool ParseFrame(const std::string& s, long& out) {
    // Digits alone are accepted, so "-1", "+5" and "1e3" are refused. Twelve digits fit a 64-bit
    // long.
    if (s.empty() || s.size() > 12) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    out = std::strtol(s.c_str(), nullptr, 10);
    return true;
}

bool ParseCoordinate(const std::string& s, float& out) {
    // strtof sets errno on a range error but does not clear it on success, so an old value would
    // be mistaken for a failure.
    errno = 0;
    char* end = nullptr;
    float v = std::strtof(s.c_str(), &end);
    // Refuses a text without a number, trailing characters as in "12px", values out of range, and
    // "inf" or "nan", which strtof itself accepts. `out` is written only on success.
    if (end == s.c_str() || *end != '\0' || errno == ERANGE || !std::isfinite(v)) return false;
    out = v;
    return true;
}

std::string Trim(const std::string& s) {
    size_t a = s.find_first_not_of(kSpace);
    if (a == std::string::npos) return "";
    size_t b = s.find_last_not_of(kSpace);
    return s.substr(a, b - a + 1);
}

}  // namespace

bool TouchScript::LoadFile(const std::string& path) {
    // Binary mode can leave a carriage return at the end of a line; Trim takes it off, as kSpace
    // contains it.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        failed_ = true;
        error_ = path + ": cannot read the touch script";
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    return Parse(text.str(), path);
}

// Drops the lines read so far, so a faulty script is never played in part. Returns false so that
// callers can return the call itself.
bool TouchScript::ParseError(int lineNumber, const std::string& reason) {
    failed_ = true;
    error_ = sourceName_ + ":" + std::to_string(lineNumber) + ": " + reason;
    lines_.clear();
    return false;
}

bool TouchScript::Parse(const std::string& text, const std::string& sourceName) {
    lines_.clear();
    next_ = 0;
    failed_ = false;
    error_.clear();
    sourceName_ = sourceName;
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        // Blank and comment lines count too, so the number matches what an editor shows.
        ++number;
        if (!ParseLine(raw, number, sourceName)) return false;
    }
    return true;
}

bool TouchScript::ParseLine(const std::string& raw, int number, const std::string&) {
    std::string s = Trim(raw);
    if (s.empty() || s[0] == '#') return true;
    std::vector<std::string> tok = Tokens(s);
    Line line;
    line.lineNumber = number;
    // tok[0] exists because the trimmed line is not empty.
    if (!ParseFrame(tok[0], line.frame)) return ParseError(number, "\"" + tok[0] + "\" is not a frame number");
    if (tok.size() < 2) return ParseError(number, "a verb (down, move, up or tap) must follow the frame");
    const std::string& verb = tok[1];
    if (verb == "tap") {
        line.verb = Verb::Tap;
        // The rest of the line is the path, so object names may hold spaces.
        // The line is trimmed and has two words: the frame, then the verb.
        const size_t verbStart = s.find_first_not_of(kSpace, s.find_first_of(kSpace));
        // For "12 tap Menu/Play Button" the verb starts at 3, so the path is cut from 6 and
        // trimmed. Spaces inside it stay as written.
        line.path = Trim(s.substr(verbStart + verb.size()));
        if (line.path.empty()) return ParseError(number, "tap needs the path of a UI object");
    } else if (verb == "down" || verb == "move" || verb == "up") {
        line.verb = verb == "down" ? Verb::Down : (verb == "move" ? Verb::Move : Verb::Up);
        if (tok.size() != 4)
            return ParseError(number, verb + " needs exactly two numbers <x> <y>, got " + std::to_string(tok.size() - 2));
        if (!ParseCoordinate(tok[2], line.position.x)) return ParseError(number, "\"" + tok[2] + "\" is not a number");
        if (!ParseCoordinate(tok[3], line.position.y)) return ParseError(number, "\"" + tok[3] + "\" is not a number");
    } else {
        return ParseError(number, "unknown verb \"" + verb + "\" (expected down, move, up or tap)");
    }

    // The previous line alone tells whether the finger is down, since it passed the same checks
    // itself. A tap counts as lifted: after one on frame 10, frame 11 is refused and frame 12 may
    // press again.
    bool fingerDown = false;
    if (!lines_.empty()) {
        const Line& prev = lines_.back();
        if (line.frame <= prev.frame)
            return ParseError(number, "frame " + std::to_string(line.frame) + " does not come after frame " +
                                          std::to_string(prev.frame) + " of line " + std::to_string(prev.lineNumber));
        if (prev.verb == Verb::Tap && line.frame == prev.frame + 1)
            return ParseError(number, "frame " + std::to_string(line.frame) + " is the release of the tap on line " +
                                          std::to_string(prev.lineNumber));
        fingerDown = prev.verb == Verb::Down || prev.verb == Verb::Move;
    }
    if ((line.verb == Verb::Move || line.verb == Verb::Up) && !fingerDown)
        return ParseError(number, verb + " while no finger is down");
    if ((line.verb == Verb::Down || line.verb == Verb::Tap) && fingerDown)
        return ParseError(number, verb + " while the finger is still down");
    lines_.push_back(std::move(line));
    return true;
}

Vector2 TouchScript::ScreenCentre(const RectTransform* rect) {
    Vector3 corners[4];
    rect->GetWorldCorners(corners);
    // Corners 0 and 2 are used as diagonal opposites, so their mean is the middle of the rectangle
    // even when it is rotated.
    Vector3 centre = (corners[0] + corners[2]) * 0.5f;
    const Canvas* canvas = rect->gameObject()->GetComponentInParent<Canvas>();
    const Camera* cam = canvas ? canvas->worldCamera() : nullptr;
    return RectTransformUtility::WorldToScreenPoint(cam, centre);
}

// Leaves lines_ alone, unlike ParseError, because during playback `line` refers to an element of
// it.
void TouchScript::Fail(const Line& line, const std::string& reason) {
    failed_ = true;
    error_ = sourceName_ + ":" + std::to_string(line.lineNumber) + ": " + reason;
    Log::Error(error_);
}

void TouchScript::OnFrameBegin() {
    Engine* engine = Engine::Current();
    if (!engine || failed_) return;
    frame_ = engine->clock().frameCount - 1;
    // The release comes before the lines of this frame, so a press that is due finds the finger
    // lifted. Comparing with >= still releases if the exact frame was passed over; the loop below
    // catches up on lines in the same way.
    if (pendingRelease_ && frame_ >= releaseFrame_) {
        engine->input().SetPointer(false, releaseAt_);
        pendingRelease_ = false;
    }
    while (next_ < lines_.size() && lines_[next_].frame <= frame_ && !failed_) Apply(lines_[next_++]);
}

void TouchScript::Apply(const Line& line) {
    InputState& input = Engine::Current()->input();
    switch (line.verb) {
        case Verb::Down:
        case Verb::Move: input.SetPointer(true, line.position); return;
        case Verb::Up: input.SetPointer(false, line.position); return;
        case Verb::Tap: break;
    }
    // Looked up when the tap is due and not while parsing, so the object may be created during the
    // run.
    GameObject* root = Engine::Current()->scene().Find(canvasRoot_);
    if (!root) return Fail(line, "tap " + line.path + ": the canvas \"" + canvasRoot_ + "\" is not in the scene");
    Transform* t = root->transform()->Find(line.path);
    if (!t || !t->gameObject()->activeInHierarchy())
        return Fail(line, "tap " + line.path + ": no active object at that path below " + canvasRoot_);
    auto* rect = t->gameObject()->GetComponent<RectTransform>();
    if (!rect) return Fail(line, "tap " + line.path + ": the object has no RectTransform");
    Vector2 centre = ScreenCentre(rect);
    input.SetPointer(true, centre);
    pendingRelease_ = true;
    releaseFrame_ = frame_ + 1;
    // The release uses the pixel of the press, even if the object moves or disappears in between.
    releaseAt_ = centre;
}

}  // namespace orvo
