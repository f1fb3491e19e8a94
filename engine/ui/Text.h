#pragma once

#include <string>

#include "engine/core/Reflection.h"
#include "engine/ui/Graphic.h"

namespace ff {

// Where the lines sit in the rectangle.
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter = 1,
    UpperRight = 2,
    MiddleLeft = 3,
    MiddleCenter = 4,
    MiddleRight = 5,
    LowerLeft = 6,
    LowerCenter = 7,
    LowerRight = 8
};
FF_ENUM(TextAnchor, {"UpperLeft", 0}, {"UpperCenter", 1}, {"UpperRight", 2}, {"MiddleLeft", 3},
        {"MiddleCenter", 4}, {"MiddleRight", 5}, {"LowerLeft", 6}, {"LowerCenter", 7}, {"LowerRight", 8})

// A label in the system font. The player lays out and draws the lines; headless runs keep
// the string for the game and its tests.
class Text : public Graphic {
    FF_CLASS(Text, Graphic)
public:
    std::string text;
    int fontSize = 14;  // pixels at canvas scale 1
    TextAnchor alignment = TextAnchor::UpperLeft;
};

}  // namespace ff
