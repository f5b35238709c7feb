/*
 * Shared colour constants for the generated art, all constexpr and built with Hex, which must
 * therefore work in constant expressions. Each Ramp holds three tones that drawing code reads as
 * light, base and dark, as the coin does with kGold. Lone Rgba values such as kGoldDeep add a
 * single tone alongside a ramp.
 */
#pragma once
// The one palette every picture of the game is drawn from. Each material
// has a lit, a body and a shadow tone; light comes from the top-left.
#include "image.h"

namespace assetgen::pal {

// The coin passes this to Image::Outline for its border.
constexpr Rgba kInk = Hex(0x1c1424);  // outlines
constexpr Rgba kWhite = Hex(0xfff8ec);
constexpr Rgba kBlack = Hex(0x0e0a12);

// Skin and hair.
constexpr Ramp kSkin{Hex(0xffd6a8), Hex(0xeeae7c), Hex(0xbd7852)};
constexpr Ramp kSkinTan{Hex(0xf2bb86), Hex(0xd08e5c), Hex(0x9a5c38)};
constexpr Ramp kHairBlack{Hex(0x4a4058), Hex(0x2a2232), Hex(0x140e1a)};
constexpr Ramp kHairBrown{Hex(0x8c6444), Hex(0x64442e), Hex(0x43291c)};
constexpr Ramp kHairBlond{Hex(0xfff0a0), Hex(0xf0c850), Hex(0xc08c30)};

// Cloth.
constexpr Ramp kGi{Hex(0xffffff), Hex(0xe8e4ec), Hex(0xaaa2bc)};
constexpr Ramp kRed{Hex(0xff6a5a), Hex(0xe02a2a), Hex(0x96141e)};
constexpr Ramp kBelt{Hex(0x4a4058), Hex(0x1e1826), Hex(0x0e0a12)};
constexpr Ramp kOlive{Hex(0x8a8a62), Hex(0x6c6a4a), Hex(0x4c4a34)};
constexpr Ramp kSlate{Hex(0x7c8494), Hex(0x5c6474), Hex(0x3e4452)};
constexpr Ramp kBrownCloth{Hex(0x9a7a62), Hex(0x7a5c48), Hex(0x543e30)};
constexpr Ramp kNavy{Hex(0x4a5aa8), Hex(0x2c3878), Hex(0x1a2048)};
constexpr Ramp kPolice{Hex(0x4a6ec4), Hex(0x2a4c98), Hex(0x18305e)};
constexpr Ramp kSock{Hex(0xffffff), Hex(0xe4e4ec), Hex(0xb0b0c0)};
constexpr Ramp kShoeBrown{Hex(0x7a5038), Hex(0x553424), Hex(0x331e14)};
constexpr Ramp kShoeBlack{Hex(0x4a4450), Hex(0x262230), Hex(0x100c14)};

// Metals.
constexpr Ramp kGold{Hex(0xfff27a), Hex(0xf6c232), Hex(0xc07a18)};
// The coin uses it for alternate rim bands, the milling lines of the edge-on bar and the emblem
// pixels.
constexpr Rgba kGoldDeep = Hex(0x8a4e10);
constexpr Ramp kSilver{Hex(0xffffff), Hex(0xc8ccd8), Hex(0x8088a0)};

// Ground, plants, concrete.
constexpr Ramp kDirt{Hex(0xc8a478), Hex(0xae8a60), Hex(0x8c6a48)};
constexpr Rgba kDirtDeep = Hex(0x6e5038);
constexpr Ramp kPebble{Hex(0xd8d0c4), Hex(0xa09888), Hex(0x6c645c)};
constexpr Ramp kGrass{Hex(0x9ad65a), Hex(0x5aa43c), Hex(0x2e6e30)};
constexpr Rgba kGrassDeep = Hex(0x1e4a26);
constexpr Ramp kConcrete{Hex(0xd4d2cc), Hex(0xa8a6a0), Hex(0x74726e)};
constexpr Rgba kMortar = Hex(0x5c5a58);
constexpr Ramp kClay{Hex(0xc8c2b4), Hex(0x9c968a), Hex(0x6a665e)};
constexpr Rgba kClayInside = Hex(0x2e2a2a);

}  // namespace assetgen::pal
