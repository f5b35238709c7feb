// assetgen: writes every picture and sound of the game into the folder
// given on the command line (normally File/), plus the contact sheet and
// the desktop icons when run from the repository root.
#include <cstdio>
#include <filesystem>
#include <string>

#include "contact_sheet.h"
#include "ending_art.h"
#include "figure.h"
#include "pickups.h"
#include "png_file.h"
#include "scenery.h"
#include "sounds.h"
#include "title_art.h"

using namespace assetgen;
namespace fs = std::filesystem;

namespace {

// Existing folders are not an error. With an error_code, failures are reported on stderr and
// return false instead of throwing.
bool MakeDirs(const fs::path& p) {
    std::error_code ec;
    fs::create_directories(p, ec);
    if (ec)
        std::fprintf(stderr, "assetgen: cannot create %s: %s\n", p.c_str(), ec.message().c_str());
    return !ec;
}

// Icons for the desktop entry: the hero's head and shoulders, scaled up
// with hard pixel edges.
bool WriteIcons(const Image& heroSheet, const fs::path& root) {
    // The crop comes from the first cell of the sheet, which is the down-facing, step-0 frame.
    const Image face = heroSheet.Crop(16, 4, 32, 32);
    bool ok = true;
    // Writes 32, 64, 128 and 256 pixel icons into size-named folders.
    for (int factor : {1, 2, 4, 8}) {
        const int size = 32 * factor;
        const fs::path dir = root / (std::to_string(size) + "x" + std::to_string(size)) / "apps";
        // The call comes before && ok, so every size is attempted even after a failure.
        ok = MakeDirs(dir) && WritePng((dir / "doromoka.png").string(), face.Upscale(factor)) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // A wrong argument count exits with 2, while failures to write exit with 1.
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen <output folder>\n");
        return 2;
    }
    const fs::path out = argv[1];
    const fs::path graph = out / "Graph", sound = out / "Sound", bgm = out / "Sound" / "BGM";
    // The BGM folder lies inside the Sound folder, so creating it also creates Sound.
    if (!MakeDirs(graph) || !MakeDirs(bgm))
        return 1;

    const Image hero = FigureSheet(HeroLook());
    // The strip is the first row of the sheet: the down-facing walk.
    const Image heroStrip = hero.Crop(0, 0, 256, 64);
    const Image folk = FigureSheet(TownsfolkLook());
    const Image rich = FigureSheet(RichKidLook());
    const Image coin = CoinSheet();
    const Image punch = PunchSheet();
    const Image ground = GroundTile();
    // Four copies of the ground tile are placed at offsets of 240 and 180 in a 480 × 360 canvas.
    // The result is used only on the contact sheet.
    Image groundTiled(480, 360);
    for (int k = 0; k < 4; ++k)
        groundTiled.Blit(ground, (k % 2) * 240, (k / 2) * 180);
    const Image fence = FenceSheet();
    const Image pipes = PipeSheet();
    const Image grass = GrassSheet();
    const Image goodEnd = GoodEndingPicture();
    const Image badEnd = BadEndingPicture();
    const Image titleHero = TitleHero();
    Image logo;
    // The font is checked before any file is written, so a missing font leaves no partial output.
    if (!TitleLogo(logo)) {
        std::fprintf(stderr,
                     "assetgen: the brush font is missing; install fonts-kouzan-mouhitsu\n");
        return 1;
    }

    // The opaque flag is set only for the two ending pictures.
    auto png = [&](const char* name, const Image& img, bool opaque = false) {
        return WritePng((graph / name).string(), img, opaque);
    };
    // Each write is evaluated before && ok, so a failure does not skip the remaining files.
    bool ok = true;
    ok = png("character_main.png", hero) && ok;
    ok = png("character.png", heroStrip) && ok;
    ok = png("wildcharacter.png", folk) && ok;
    ok = png("GARIBO.png", rich) && ok;
    ok = png("coin.png", coin) && ok;
    ok = png("effect1.png", punch) && ok;
    ok = png("vacant_land.png", ground) && ok;
    ok = png("fence.png", fence) && ok;
    ok = png("clay pipe.png", pipes) && ok;
    ok = png("Green feild.png", grass) && ok;
    ok = png("rogo.png", logo) && ok;
    ok = png("chara_back.png", titleHero) && ok;
    ok = png("Endroll-1.png", goodEnd, true) && ok;
    ok = png("end.png", badEnd, true) && ok;

    ok = WriteSounds(sound, bgm) && ok;

    // The review page and the icons live beside File/ in the repository.
    const fs::path repo = out.parent_path().empty() ? fs::path(".") : out.parent_path();
    // The entries hold pointers to the images above, which live until main returns.
    const std::vector<SheetEntry> entries = {
        {"character_main.png (hero, rows: down up left right)", &hero, 64, 64, 16, 4, 2},
        {"character.png", &heroStrip, 64, 64, 4, 4, 2},
        {"wildcharacter.png (townsfolk)", &folk, 64, 64, 16, 4, 2},
        {"GARIBO.png (rich kids)", &rich, 64, 64, 16, 4, 2},
        {"coin.png", &coin, 32, 32, 16, 16, 2},
        {"effect1.png", &punch, 128, 128, 10, 10, 1},
        {"vacant_land.png (tiled 2 x 2)", &groundTiled, 480, 360, 1, 1, 1},
        {"fence.png", &fence, 32, 192, 6, 6, 1},
        {"clay pipe.png", &pipes, 32, 32, 6, 6, 2},
        {"Green feild.png", &grass, 90, 90, 9, 9, 1},
        {"rogo.png (x4)", &logo, logo.Width(), logo.Height(), 1, 1, 4},
        {"chara_back.png", &titleHero, titleHero.Width(), titleHero.Height(), 1, 1, 1},
        {"Endroll-1.png", &goodEnd, goodEnd.Width(), goodEnd.Height(), 1, 1, 1},
        {"end.png", &badEnd, badEnd.Width(), badEnd.Height(), 1, 1, 1},
    };
    // The contact sheet is written only when a docs folder exists beside the output folder. Icons
    // are written when data or docs exists.
    if (fs::exists(repo / "docs"))
        ok = WritePng((repo / "docs" / "assets.png").string(), ContactSheet(entries)) && ok;
    if (fs::exists(repo / "data") || fs::exists(repo / "docs"))
        ok = WriteIcons(hero, repo / "data" / "icons" / "hicolor") && ok;
    // Exits with 1 if any write failed.
    return ok ? 0 : 1;
}
