#include "kit/win32/window_comforts.h"

#include <windows.h>

#include "kit/program_folder.h"

namespace kit {
namespace {

// What the window's key `virtualKey` is to the player's commands, by what
// it reads in the player's layout.
PlayerInput InputOfKey(unsigned virtualKey) {
    switch (virtualKey) {
        case VK_ESCAPE:
            return PlayerInput::kEscape;
        case 'Q':
            return PlayerInput::kQ;
        case 'M':
            return PlayerInput::kM;
        case 'O':
            return PlayerInput::kO;
        case VK_OEM_MINUS:
        case VK_SUBTRACT:
            return PlayerInput::kMinus;
        case VK_OEM_PLUS:  // = and + on US keyboards, + elsewhere
        case VK_ADD:
            return PlayerInput::kPlus;
        default:
            return PlayerInput::kOther;
    }
}

// What the window's key `virtualKey` does in the table of kept runs: the
// arrows and Z by their place, as the game reads them (Up and Down repeat
// while held), Esc by what it reads.
TableInput TableInputOfKey(unsigned virtualKey, bool repeated) {
    constexpr UINT kZScanCode = 0x2C;
    switch (virtualKey) {
        case VK_UP:
            return TableInput::kUp;
        case VK_DOWN:
            return TableInput::kDown;
        case VK_ESCAPE:
            return repeated ? TableInput::kOther : TableInput::kBack;
        default:
            return !repeated && MapVirtualKeyW(virtualKey, MAPVK_VK_TO_VSC) == kZScanCode
                       ? TableInput::kPick
                       : TableInput::kOther;
    }
}

// What the key in Z's place reads in the player's layout ("Y" on a German
// keyboard), in UTF-8; "Z" when Windows cannot tell.
std::string KeyLabelOfZ() {
    constexpr LONG kZScanCode = 0x2C;
    wchar_t name[32] = {};
    const int length = GetKeyNameTextW(kZScanCode << 16, name, 32);
    if (length <= 0) {
        return "Z";
    }
    char utf8[128] = {};
    const int bytes =
        WideCharToMultiByte(CP_UTF8, 0, name, length, utf8, sizeof utf8 - 1, nullptr, nullptr);
    return bytes > 0 ? std::string(utf8, static_cast<std::size_t>(bytes)) : "Z";
}

}  // namespace

WindowComforts::WindowComforts(const ComfortSettings& options)
    : options_(options),
      controls_(options.settings, options.settingsListener),
      faces_(ProgramFolder() / "fonts", DOROMOKA_BRUSH_FONT_NAME) {}

void WindowComforts::Start(int width, int height, SoundControls* sound) {
    if (started_) {
        return;
    }
    started_ = true;
    if (options_.overlayTexts != nullptr) {
        UseOverlayTexts(*options_.overlayTexts);
    }
    pads_.Start();  // no XInput: the keyboard plays, and nothing is said
    overlay_.Open(width, height);
    overlay_.Prepare(table_.Words());
    controls_.Start(sound);
    punchKey_ = KeyLabelOfZ();
}

void WindowComforts::Stop() {
    if (!started_) {
        return;
    }
    pads_.Stop();
    overlay_.Close();
    controls_.Stop();
    started_ = false;
}

void WindowComforts::KeyDown(unsigned virtualKey, bool repeated) {
    if (!repeated) {
        controls_.Pressed(false);
    }
    if (table_.Open()) {
        table_.Press(TableInputOfKey(virtualKey, repeated));
        return;
    }
    // S by what it reads, as Q and M are.
    if (repeated || (virtualKey == 'S' && table_.AskTable(controls_.Paused()))) {
        return;
    }
    controls_.Run(CommandOf(InputOfKey(virtualKey), controls_.Paused()));
}

void WindowComforts::PollPads() {
    pads_.Poll([this](PlayerInput input, TableInput inTable) { Pad(input, inTable); });
}

void WindowComforts::Pad(PlayerInput input, TableInput inTable) {
    controls_.Pressed(true);
    if (table_.Open()) {
        table_.Press(inTable);
        return;
    }
    controls_.Run(CommandOf(input, controls_.Paused()));
}

ControlNames WindowComforts::Names() const {
    ControlNames names;
    names.punchKey = punchKey_;
    names.pad = pads_.Count() > 0;
    names.padButtons = ButtonNamesOf(PadKind::kXbox);
    names.hudOutline = controls_.Settings().hudOutline;
    names.best = table_.Best();
    names.scoreTable = table_.Board() != nullptr && !table_.Replay();
    return names;
}

std::string WindowComforts::PromptText() const {
    const char* key =
        controls_.PromptPadLast() ? ButtonNamesOf(PadKind::kXbox).south : punchKey_.c_str();
    return kit::PromptText(key, table_.AtTitle());
}

bool WindowComforts::Hold(const PixelBuffer& back, const ShowFn& show, const PollFn& poll) {
    if (!started_) {
        return false;
    }
    bool open = true;
    const PollFn polled = [this, &poll, &open] {
        PollPads();
        open = poll();
        return open;
    };
    bool held = controls_.HoldPauseScreen(
        overlay_, back, [this] { return Names(); }, show, polled, nullptr);
    if (open) {
        held =
            table_.HoldTable(overlay_, controls_, back, punchKey_.c_str(), show, polled, nullptr) ||
            held;
    }
    if (held) {
        pads_.ForgetTaps();
    }
    return held;
}

const PixelBuffer& WindowComforts::Shown(const PixelBuffer& back) {
    if (!started_) {
        return back;
    }
    return controls_.Overlaid(overlay_, table_.WithNotices(overlay_, back),
                              [this] { return PromptText(); });
}

void WindowComforts::MergeKeys(char* keys) {
    pads_.AddHeldKeys(keys);
    pads_.AddTappedKeys(keys);
    controls_.MergeKeys(keys);
}

}  // namespace kit
