#pragma once
// The walking people of the field: the hero, the townsfolk and the rich
// kids, plus the police officer of the bad ending. One drawing routine,
// fed with a look, gives every direction and step of every one of them.
#include "image.h"

namespace assetgen {

enum class Hair { Spiky, Short, Neat };
enum class Top { Gi, Jacket, Blazer, Police };
enum class Pose { Walk, Cheer, Cuffed };

struct Look {
    Ramp skin, hair, top, bottom, shoes;
    Hair hairStyle = Hair::Short;
    Top topStyle = Top::Jacket;
    bool kid = false;       // shorter body, shorts and knee socks
    bool headband = false;  // red headband with flying tails
    bool cap = false;       // school or police cap
    Ramp capColour{};
};

Look HeroLook();
Look TownsfolkLook();
Look RichKidLook();
Look PoliceLook();

// Draws one 64 x 64 cell. Directions: 0 down (facing the viewer), 1 up,
// 2 left, 3 right; step 0..3 is the walking phase.
Image DrawFigure(const Look& look, int dir, int step, Pose pose = Pose::Walk);

// A 4 x 4 sheet of 64 x 64 cells: rows are directions, columns steps.
Image FigureSheet(const Look& look);

}  // namespace assetgen
