/*
 * Each kit::page function forwards to a script function defined here, which calls a method on
 * Module.doromoka. C strings cross as pointers into the module's memory and are read with
 * UTF8ToString, and bools cross as the ints 0 and 1. The EM_ASYNC_JS functions (NextFrame, Sleep
 * and WaitForFile) await the page's promise. Emscripten supports that through Asyncify, so the C++
 * caller is suspended until the page resolves it.
 */
#include "kit/web/page_bridge.h"

#include <emscripten.h>

// Each call hands over to the page's script object, Module.doromoka.

// clang-format off
EM_JS(void, doromoka_present, (const std::uint8_t* rgba), {
    Module.doromoka.present(rgba);
});
// The game's loop stops here each frame until the page's promise resolves.
EM_ASYNC_JS(void, doromoka_next_frame, (), {
    await Module.doromoka.nextFrame();
});
EM_ASYNC_JS(void, doromoka_sleep, (int milliseconds), {
    await Module.doromoka.sleep(milliseconds);
});
// keys crosses as an address in the module's memory, which the page's readKeys fills in place.
EM_JS(int, doromoka_read_keys, (char* keys), {
    return Module.doromoka.readKeys(keys);
});
EM_JS(void, doromoka_show_prompt, (int opacity, const char* format, const char* startFormat,
                                   const char* tap, int pad), {
    Module.doromoka.showPrompt(opacity, UTF8ToString(format), UTF8ToString(startFormat),
                               UTF8ToString(tap), pad !== 0);
});
EM_JS(void, doromoka_load_sound, (int handle, const char* path, int voices), {
    Module.doromoka.audio.load(handle, UTF8ToString(path), voices);
});
// The script's answer, true or false, is turned into 1 or 0 so that the C side receives an int.
EM_JS(int, doromoka_file_coming, (const char* path), {
    return Module.doromoka.fileComing(UTF8ToString(path)) ? 1 : 0;
});
EM_JS(int, doromoka_file_fetched_later, (const char* path), {
    return Module.doromoka.fileFetchedLater(UTF8ToString(path)) ? 1 : 0;
});
// The caller stays suspended for as long as the page's promise is pending.
EM_ASYNC_JS(void, doromoka_wait_for_file, (const char* path), {
    await Module.doromoka.waitForFile(UTF8ToString(path));
});
EM_JS(void, doromoka_play_sound, (int handle, int loop), {
    Module.doromoka.audio.play(handle, loop !== 0);
});
EM_JS(void, doromoka_stop_sound, (int handle), {
    Module.doromoka.audio.stop(handle);
});
EM_JS(void, doromoka_delete_sound, (int handle), {
    Module.doromoka.audio.remove(handle);
});
EM_JS(void, doromoka_record_frame, (double passMs, double canvasMs), {
    Module.doromoka.recordFrame(passMs, canvasMs);
});
EM_JS(void, doromoka_pass_done, (int pass, const char* scene), {
    Module.doromoka.passDone(pass, UTF8ToString(scene));
});
EM_JS(void, doromoka_pass_state, (const char* json), {
    Module.doromoka.passState(UTF8ToString(json));
});
EM_JS(void, doromoka_scripted_run_shown, (int pass), {
    Module.doromoka.scriptedRunShown(pass);
});
// roundEnded is called only when the page has defined it; without it a round's end is ignored.
EM_JS(void, doromoka_round_ended, (int yen, int good, int pass, unsigned seed, const char* keys), {
    if (Module.doromoka.roundEnded) {
        // The seed arrives as a signed 32-bit number, and >>> 0 reads it back as unsigned:
        // 0xFFFFFFFF arrives as -1 and becomes 4294967295.
        Module.doromoka.roundEnded(yen, good !== 0, pass, seed >>> 0, UTF8ToString(keys));
    }
});
// performance.now gives fractional milliseconds, kept in the double.
EM_JS(double, doromoka_now, (), {
    return performance.now();
});
EM_JS(void, doromoka_failed, (const char* message), {
    Module.doromoka.failed(UTF8ToString(message));
});
// The page's setting is read afresh on every call, so a change on the page shows at the next read.
EM_JS(int, doromoka_hud_outline, (), {
    return Module.doromoka.hudOutline ? 1 : 0;
});
// clang-format on

namespace kit::page {

void Present(const std::uint8_t* rgba) {
    doromoka_present(rgba);
}
void NextFrame() {
    doromoka_next_frame();
}
void Sleep(int milliseconds) {
    doromoka_sleep(milliseconds);
}
// Any answer other than 1 or 2 counts as nothing new.
Pressed ReadKeys(char* keys) {
    // The page answers 0 (nothing new), 1 (a key or a touch) or 2 (a pad's button).
    switch (doromoka_read_keys(keys)) {
        case 1:
            return Pressed::kKey;
        case 2:
            return Pressed::kPadButton;
        default:
            return Pressed::kNothing;
    }
}
void ShowPrompt(int opacity, const char* format, const char* startFormat, const char* tap,
                bool pad) {
    doromoka_show_prompt(opacity, format, startFormat, tap, pad ? 1 : 0);
}
void LoadSound(int handle, const char* path, int voices) {
    doromoka_load_sound(handle, path, voices);
}
bool FileComing(const char* path) {
    return doromoka_file_coming(path) != 0;
}
bool FileFetchedLater(const char* path) {
    return doromoka_file_fetched_later(path) != 0;
}
void WaitForFile(const char* path) {
    doromoka_wait_for_file(path);
}
void PlaySound(int handle, bool loop) {
    doromoka_play_sound(handle, loop ? 1 : 0);
}
void StopSound(int handle) {
    doromoka_stop_sound(handle);
}
void DeleteSound(int handle) {
    doromoka_delete_sound(handle);
}
void RecordFrame(double passMs, double canvasMs) {
    doromoka_record_frame(passMs, canvasMs);
}
void PassDone(int pass, const char* scene) {
    doromoka_pass_done(pass, scene);
}
void PassState(const char* json) {
    doromoka_pass_state(json);
}
void ScriptedRunShown(int pass) {
    doromoka_scripted_run_shown(pass);
}
void RoundEnded(int yen, bool good, int pass, std::uint32_t seed, const char* keys) {
    // good goes as 0 or 1 and becomes a script boolean on the page's side.
    doromoka_round_ended(yen, good ? 1 : 0, pass, seed, keys);
}
double Now() {
    return doromoka_now();
}
void Failed(const char* message) {
    doromoka_failed(message);
}
bool HudOutline() {
    return doromoka_hud_outline() != 0;
}

}  // namespace kit::page
