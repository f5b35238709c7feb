#include "program/overlay_catalogue.h"

#include "common/tr.h"

namespace {

using T = kit::OverlayTexts;

constexpr OverlayMessage kMessages[] = {
    // TRANSLATORS: the face the window's own texts (the pause screen, the
    // table, the notices, the prompts) are drawn in: a face made for screens
    // that has your language's letters (DejaVu Sans for English); where it is
    // not installed they are drawn in the game's brush face.
    {&T::face, N_("IPAPGothic")},
    // TRANSLATORS: the font face the game asks for (as in the game itself).
    {&T::brushFace, N_("HGP行書体")},
    // TRANSLATORS: the pause screen's heading, centred at 48 pixels.
    {&T::paused, N_("一時停止")},
    // TRANSLATORS: the pause screen lists the controls in three columns:
    // what each does, its keys, a pad's buttons; these head the last two.
    {&T::keyboard, N_("キーボード")},
    {&T::pad, N_("パッド")},
    // TRANSLATORS: two keys or buttons that do the same thing ("L1・R1").
    {&T::either, N_("%s・%s")},
    // TRANSLATORS: the controls, what each does, then its keys as printed on
    // the keyboard. Keep the names of keys as the player's keyboard prints
    // them (Esc, Q, M, F10, ...): the game reads those very keys.
    {&T::walk, N_("移動")},
    {&T::walkKeys, N_("矢印キー")},
    {&T::walkPad, N_("十字・左スティック")},
    {&T::punch, N_("パンチ・決定")},
    // TRANSLATORS: Enter and Space go on like Z on the title, the story and
    // the endings, but do not punch.
    {&T::goOn, N_("決定（ラウンドの外で）")},
    {&T::goOnKeys, N_("Enter・スペース")},
    {&T::pauseResume, N_("一時停止・再開")},
    {&T::pauseKeys, N_("Esc")},
    {&T::quit, N_("終了（一時停止中）")},
    {&T::quitKeys, N_("Q")},
    {&T::volume, N_("音量")},
    {&T::volumeKeys, N_("－・＋")},
    {&T::mute, N_("消音")},
    {&T::muteKeys, N_("M")},
    {&T::fullscreen, N_("全画面")},
    {&T::fullscreenKeys, N_("F11・Alt+Enter")},
    {&T::pixelPerfect, N_("ドットをそろえて拡大")},
    {&T::pixelPerfectKeys, N_("F10")},
    // TRANSLATORS: the outline of the round's clock, money and banners; %s:
    // one of the two words that follow (on or off now).
    {&T::hudOutline, N_("時間と金に縁取り：%s")},
    {&T::hudOutlineKeys, N_("O")},
    {&T::outlineOn, N_("あり")},
    {&T::outlineOff, N_("なし")},
    {&T::scoreTable, N_("記録（タイトルで）")},
    {&T::scoreTableKeys, N_("S")},
    // TRANSLATORS: the volume indicator, left of ten bars; %d%%: the level
    // in percent.
    {&T::volumeLevel, N_("音量 %d%%")},
    {&T::muted, N_("消音中")},
    // TRANSLATORS: the prompt that fades in when the game waits for a key
    // and nothing says so; %s: the key (Z as the keyboard prints it) or a
    // pad's button.
    {&T::prompt, N_("%s：すすむ")},
    // TRANSLATORS: the same prompt at the title, where the key starts the game.
    {&T::promptStart, N_("%s：はじめる")},
    // TRANSLATORS: the prompt's %s on a touch screen: touching the screen.
    {&T::tap, N_("タップ")},
    // TRANSLATORS: the pause screen's lines while a replay is watched.
    {&T::fastForward, N_("早送り")},
    {&T::fastForwardKeys, N_("F")},
    {&T::quitReplay, N_("終了")},
    // TRANSLATORS: the label while a replay runs four times as fast.
    {&T::fastForwarding, N_("早送り ×4")},
    // TRANSLATORS: the notice when a replay has ended, and its keys; %s:
    // the key in Z's place.
    {&T::replayEnded, N_("再生はここまで")},
    {&T::replayTakeOver, N_("%s：タイトルから遊ぶ　Q：終了")},
    // TRANSLATORS: the table of the ten best runs kept, opened at the title,
    // and its keys; %s: the key in Z's place.
    {&T::bestRuns, N_("記録")},
    {&T::noRunsYet, N_("まだ記録はありません")},
    {&T::tableKeys, N_("上下：選ぶ　%s：再生を見る　Esc：戻る")},
};

}  // namespace

std::span<const OverlayMessage> OverlayMessages() {
    return kMessages;
}

kit::OverlayTexts OverlayTextsFromCatalogue() {
    kit::OverlayTexts texts;
    for (const OverlayMessage& each : kMessages) {
        texts.*each.field = Tr(each.message);
    }
    return texts;
}
