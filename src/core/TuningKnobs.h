#pragma once
// The live tuning values of the ball controller and the follow camera, in
// one table. GameTools keeps their current values, the start screen's
// tuning panel builds its rows from it, and the command line lists and sets
// them (--tune, development builds). Adding a knob is one line of
// GAME_TUNING_KNOBS; its GameTools getter and setter follow from that line.
//
// Columns: property name, C++ type (int or float), start value, slider
// minimum and maximum, the panel row's label object and slider object
// below "Test" (a null slider is the label's first child), the label's
// prefix, and a line of help. Start values lie inside their slider ranges.
#include <array>
#include <cstddef>
#include <string>

#define GAME_TUNING_KNOBS(KNOB)                                                                                   \
    KNOB(MoveSpeed, int, 17, 0, 60, "Move", nullptr, "Move", "horizontal speed cap on the ground")                 \
    KNOB(FlyMin, int, 20, 0, 100, "Fly/Min/Text", "Fly/Min", "", "kick strength at the kick threshold")           \
    KNOB(FlyMax, int, 80, 0, 200, "Fly/Max/Text", "Fly/Max", "", "kick strength at saturation")                   \
    KNOB(FlySpeed, int, 146, 0, 400, "flyspeed", nullptr, "飞行最大速度\n", "horizontal speed cap in the air")    \
    KNOB(ByFly, int, 60, 0, 200, "ByFly", nullptr, "被踢", "strength of an AI player's knock")                    \
    KNOB(MaxUp, int, 11, 0, 40, "MaxUp", nullptr, "最大高度", "upward speed cap")                                 \
    KNOB(StartMove, int, 202, 0, 600, "StartMove/Text", "StartMove/Slider", "", "ground steering force factor")   \
    KNOB(FlyStartMove, int, 10, 0, 50, "flymove", nullptr, "飞行力度", "in-air steering force factor")            \
    KNOB(CameraRota, float, 0.82f, 0, 1, "CRota/text", "CRota", "Rota", "camera turn toward the ball per frame")  \
    KNOB(CameraMove, float, 0.02f, 0, 0.2f, "Cmove/text", "Cmove", "Move", "camera move to its place per frame")  \
    KNOB(BallMass, float, 1.0f, 0.1f, 5, "BallMass", nullptr, "重力", "mass of the ball")                         \
    KNOB(FlyUp, float, 1.33f, 0, 4, "FlyUp", nullptr, "击飞时向上的最大力度\n", "upper bound of a kick's lift")   \
    KNOB(Drag, float, 0.82f, 0, 5, "Drag", nullptr, "阻力，摩擦力\n", "linear drag of the ball")                  \
    KNOB(TouchSen, float, 35.0f, 0, 150, "TouchSen", nullptr, "灵敏度", "flick length in pixels that kicks")       \
    KNOB(DownForce, float, 10.0f, 0, 50, "DownForce", nullptr, "下落力度", "downward force on the ball")

enum class TuningKnob {
#define GAME_TUNING_ENUM(name, ...) name,
    GAME_TUNING_KNOBS(GAME_TUNING_ENUM)
#undef GAME_TUNING_ENUM
};

class TuningKnobs {
public:
    enum class Kind { Int, Float };
    struct Info {
        TuningKnob id;
        const char* name;
        Kind kind;
        // Exact for both kinds: an int knob holds a whole number.
        double start;
        float min, max;
        const char* label;   // below the panel's "Test"
        const char* slider;  // below "Test"; null: the label's first child
        const char* prefix;  // label text before the value
        const char* help;
    };

    static constexpr size_t kCount = 0
#define GAME_TUNING_COUNT(...) +1
        GAME_TUNING_KNOBS(GAME_TUNING_COUNT)
#undef GAME_TUNING_COUNT
        ;

    static const std::array<Info, kCount>& All();
    static const Info& Of(TuningKnob knob) { return All()[static_cast<size_t>(knob)]; }
    // Null when no knob has that name.
    static const Info* Find(const std::string& name);

    // An int knob's value from a slider: toward zero, held inside int.
    static int Truncate(float v);
    // A value in its label form: plain decimal for int knobs, the shortest
    // decimal form of the float otherwise ("0.82", "1", "35").
    static std::string ValueText(const Info& knob, double value);
    static std::string FloatText(float v);

    // The --help text: one line per knob with its start value and range.
    static std::string HelpText();
    // Sets knobs from a comma-separated list of NAME=VALUE (names as in the
    // table, spaces around items allowed). The whole list or nothing: on a
    // fault returns false with `error` naming it, and changes no value. A
    // value must be a number of the knob's kind inside its range; release
    // builds refuse any list.
    static bool ParseAndApply(const std::string& list, bool developmentBuild, std::string& error);
};
