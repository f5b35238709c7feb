/*
 * Turns the state after each pass into one JSON line: the pass number, scene name, money taken,
 * the count of random calls, the sound calls and waits the kit reported since the previous line,
 * and details chosen by the current scene's dynamic type. As a kit observer the class only buffers
 * calls; WriteLine emits them and empties the buffers, so each line holds the calls made between
 * two WriteLine calls.
 */
#include "program/trace.h"

#include "game/money_taken.h"
#include "game/s_game.h"
#include "program/scene_mgr.h"
#include "story/ending_scene.h"
#include "story/s_opening.h"

namespace {

// Writes the round under "game": hero, fist, camera and punch as arrays of fixed order, then only
// the active passersby and coins, each led by its slot index so a reader can tell which slots are
// filled.
void WriteGame(JsonLine& json, const S_Game& game) {
    json.Key("game").BeginObject();
    json.Key("frame").Int(game.frame);
    json.Key("hero").BeginArray().Double(game.heroX).Double(game.heroY).EndArray();
    json.Key("fist").BeginArray().Double(game.fistX).Double(game.fistY).EndArray();
    json.Key("facing").Int(game.facing);
    json.Key("angle").Double(game.facingAngle);
    json.Key("charge").Int(game.charge);
    json.Key("punch")
        .BeginArray()
        .Bool(game.punchActive)
        .Int(game.punchKind)
        .Int(game.punchAge)
        .EndArray();
    json.Key("camera").BeginArray().Int(game.cameraX).Int(game.cameraY).EndArray();
    json.Key("warn").BeginArray().Bool(game.warnOn).Int(game.warnLevel).EndArray();
    json.Key("over").Bool(game.roundOver);

    json.Key("passersby").BeginArray();
    for (int slot = 0; slot < S_Game::kPasserbyCount; ++slot) {
        const Passerby& p = game.passersby[slot];
        if (p.active) {
            json.BeginArray().Int(slot).Float(p.x).Float(p.y).Float(p.vx).Float(p.vy);
            json.Int(p.kind).Int(p.hp).Int(p.moveTicks).EndArray();
        }
    }
    json.EndArray();

    json.Key("coins").BeginArray();
    for (int slot = 0; slot < S_Game::kCoinCount; ++slot) {
        const Coin& c = game.coins[slot];
        if (c.active) {
            json.BeginArray().Int(slot).Float(c.x).Float(c.y).Float(c.vx).Float(c.vy);
            json.Int(c.age).Int(c.anim).EndArray();
        }
    }
    json.EndArray();
    json.EndObject();
}

}  // namespace

void Trace::WriteScene(const SceneMgr& scenes) {
    const BaseScene& scene = scenes.Current();
    // The opening and scenes derived from EndingScene report their scroll, the round writes its
    // full state, and any other scene adds nothing beyond the common fields.
    if (const auto* opening = dynamic_cast<const S_Opening*>(&scene)) {
        line.Key("scrollY").Double(opening->ScrollY());
    } else if (const auto* ending = dynamic_cast<const EndingScene*>(&scene)) {
        line.Key("scrollY").Double(ending->ScrollY());
        line.Key("frameCount").Int(ending->FrameCount());
    } else if (const auto* game = dynamic_cast<const S_Game*>(&scene)) {
        WriteGame(line, *game);
    }
}

void Trace::WriteLine(long pass, const SceneMgr& scenes) {
    line.Clear();
    line.BeginObject();
    line.Key("pass").Int(pass);
    line.Key("scene").String(SceneName(scenes.CurrentId()));
    line.Key("money").Int(moneyTaken);
    // The count of random calls made so far, cast to the writer's integer type.
    line.Key("rng").Int(static_cast<long long>(kit::RandomCallCount()));
    line.Key("audio").BeginArray();
    for (const SoundCall& call : sounds) {
        line.BeginArray().String(call.play ? "play" : "stop");
        // A sound whose handle had no path is written with nullptr rather than its empty string.
        line.String(call.known ? call.path.c_str() : nullptr);
        if (call.play) {
            line.Int(call.type);
        }
        line.EndArray();
    }
    line.EndArray();
    line.Key("waits").BeginArray();
    for (const int ms : waits) {
        line.Int(ms);
    }
    line.EndArray();
    WriteScene(scenes);
    line.EndObject();

    std::fputs(line.Text().c_str(), out);
    std::fputc('\n', out);
    // Emptied only after the line is out, so calls made from now on go to the next line.
    sounds.clear();
    waits.clear();
}

void Trace::OnPlaySound(int handle, int type) {
    const char* path = kit::SoundPath(handle);
    sounds.push_back({true, path != nullptr ? path : "", path != nullptr, type});
}

void Trace::OnStopSound(int handle) {
    const char* path = kit::SoundPath(handle);
    sounds.push_back({false, path != nullptr ? path : "", path != nullptr, 0});
}

void Trace::OnWait(int milliseconds) {
    waits.push_back(milliseconds);
}
