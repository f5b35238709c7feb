#!/usr/bin/env bash
# doromoka answers --help (80 columns wide at most), -h and --version, takes --no-settings, --scale N,
# --fullscreen and --pixel-perfect, and refuses anything else (a scale that
# is not a whole number from 1 to 16 too) with one line and status 2. The help
# names every key, button, option and the settings file, and speaks the
# player's language: --lang (en, EN, en-US, en_US.UTF-8 alike), else
# LANGUAGE, LC_ALL, LC_MESSAGES and LANG, whether or not that locale is
# installed; Japanese for C, POSIX and no locale, English for a language
# without a translation, in silence for the environment's, with one line
# listing the languages the game has for a --lang it lacks (only when the game
# speaks: not for --version or --scores). Refusals are said in the game's
# language.
set -uo pipefail
game=$1
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
# Runs the game with none of the language variables but those given.
plain() { env -u LANGUAGE -u LC_ALL -u LC_MESSAGES -u LANG "$@"; }

for args in "--help" "-h" "--lang en --help" "--help --lang=en_US.UTF-8"; do
    # shellcheck disable=SC2086
    help=$(plain LANG=C.UTF-8 "$game" $args) || fail "$args status $?"
    words=("--version" "--lang" "--no-settings" "--record" "--replay" "--trace" "Z" "Esc" "Q "
           "M " "Start" "Back" "SDL_GAMECONTROLLERCONFIG" "XDG_CONFIG_HOME/doromoka/settings.conf"
           ".config/doromoka/settings.conf" "--scale N" "--fullscreen" "--pixel-perfect"
           "F11" "Alt+Enter" "F10")
    if [[ $args == *en* ]]; then
        words+=("arrow keys" "charged punch" "- and +" "d-pad" "left stick" "south and west"
                "shoulder")
    else
        words+=("矢印キー" "溜めパンチ" "- と +" "十字キー" "左スティック" "下と左のボタン" "肩のボタン")
    fi
    for word in "${words[@]}"; do
        grep -q -e "$word" <<< "$help" || fail "$args does not mention $word"
    done
    # Every line fits an 80-column terminal, a wide (Japanese) letter taking two.
    wide=$(python3 -c '
import sys, unicodedata
for line in sys.stdin.read().splitlines():
    if sum(2 if unicodedata.east_asian_width(c) in "WF" else 1 for c in line) > 80:
        print(line)' <<< "$help")
    [ -z "$wide" ] || fail "$args has lines wider than 80 columns: $wide"
done

# Each case: the variables, the arguments, the language of --help, and
# "says" where one line must say that --lang named a language the game lacks.
while IFS='|' read -r vars args language says; do
    # shellcheck disable=SC2086
    out=$(plain $vars "$game" $args --help 2>"${TMPDIR:-/tmp}/said.$$")
    status=$?
    said=$(cat "${TMPDIR:-/tmp}/said.$$"); rm -f "${TMPDIR:-/tmp}/said.$$"
    first=$(head -n 1 <<< "$out")
    case $language in
        en) want="Usage: doromoka" ;;
        ja) want="使い方: doromoka" ;;
    esac
    [ "$status" -eq 0 ] || fail "'$vars $args' gave status $status"
    if [ "$says" = says ]; then
        [ "$(printf '%s\n' "$said" | wc -l)" -eq 1 ] && grep -q "ja, en)" <<< "$said" ||
            fail "'$vars $args' did not say in one line that the language is missing: $said"
    else
        [ -z "$said" ] || fail "'$vars $args' said: $said"
    fi
    [[ $first == "$want"* ]] || fail "'$vars $args' answered in the wrong language: $first"
done <<'CASES'
||ja
LANG=C||ja
LANG=C.UTF-8||ja
LANG=POSIX||ja
LANG=en_US.UTF-8||en
LANG=en||en
LANG=ja_JP.UTF-8||ja
LANG=fr_FR.UTF-8||en
LANG=de_DE.UTF-8||en
LANG=zh_CN.UTF-8||en
LANGUAGE=de:ja LANG=de_DE.UTF-8||ja
LANG=de_DE.UTF-8 LC_MESSAGES=en_GB.UTF-8||en
LANG=en_US.UTF-8 LC_MESSAGES=ja_JP.UTF-8||ja
LC_MESSAGES=en_US.UTF-8 LC_ALL=C||ja
LC_ALL=en_US.UTF-8 LANG=ja_JP.UTF-8||en
LANGUAGE=en LANG=C.UTF-8||en
LANGUAGE=fr:en LANG=ja_JP.UTF-8||en
LANGUAGE=fr LANG=en_US.UTF-8||en
LANGUAGE=ja:en LANG=en_US.UTF-8||ja
LANGUAGE= LANG=en_US.UTF-8||en
LANG=en_US.UTF-8|--lang ja|ja
LANG=ja_JP.UTF-8|--lang en|en
LANG=en_US.UTF-8|--lang xx|en|says
LANG=en_US.UTF-8|--lang=|ja|says
LANG=en_US.UTF-8|--lang ../en|ja|says
LANG=ja_JP.UTF-8|--lang EN|en
LANG=ja_JP.UTF-8|--lang en-US|en
LANG=ja_JP.UTF-8|--lang en_US.UTF-8|en
LANG=ja_JP.UTF-8|--lang En-gb|en
LANG=en_US.UTF-8|--lang JA|ja
LANG=en_US.UTF-8|--lang ja-JP|ja
LANG=en_US.UTF-8|--lang fr|en|says
LANG=en_US.UTF-8|--lang english|en|says
LANG=ja_JP.UTF-8|--lang de|en|says
CASES
version=$("$game" --version) || fail "--version status $?"
# --lang says nothing where the game does not speak.
for args in "--lang fr --version" "--lang xx --scores --no-settings"; do
    # shellcheck disable=SC2086
    said=$(plain LANG=en_US.UTF-8 "$game" $args 2>&1 >/dev/null) || fail "'$args' status $?"
    [ -z "$said" ] || fail "'$args' said: $said"
done
grep -Eq '^doromoka [0-9]+\.[0-9]+\.[0-9]+$' <<< "$version" || fail "--version said $version"

# Each case: the arguments, and a word the one line of refusal must hold.
while IFS='|' read -r args word; do
    # shellcheck disable=SC2086
    err=$(plain LANG=en_US.UTF-8 "$game" $args 2>&1 >/dev/null)
    status=$?
    if [ "$status" -ne 2 ] || [ "$(printf '%s\n' "$err" | wc -l)" -ne 1 ]; then
        fail "'$args' gave status $status, said: $err"
    elif ! grep -q -e "$word" <<< "$err"; then
        fail "'$args' said '$err', without '$word'"
    fi
done <<'CASES'
--bogus|unknown option '--bogus'
-x|unknown option '-x'
--help extra|unexpected argument 'extra'
play|unexpected argument 'play'
--version=3|--version
--force|--force goes with --record
--record|needs a value
--lang|'--lang' needs a value
--no-settings=1|--no-settings
--no-settings extra|unexpected argument 'extra'
--scale 0|--scale takes a whole number from 1 to 16, not '0'
--scale x|not 'x'
--scale 17|not '17'
--scale -1|not '-1'
--scale=2.5|not '2.5'
--scale= 2|not ''
--scale 2x|not '2x'
--scale +2|not '+2'
--scale 99999999999999999999|not '99999999999999999999'
--scale|option '--scale' needs a value
--fullscreen=1|--fullscreen
--pixel-perfect extra|unexpected argument 'extra'
CASES
# In Japanese with no locale, and the --lang given before the fault counts.
while IFS='|' read -r vars args word; do
    # shellcheck disable=SC2086
    err=$(plain $vars "$game" $args 2>&1 >/dev/null)
    status=$?
    [ "$status" -eq 2 ] && [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && grep -q -e "$word" <<< "$err" ||
        fail "'$vars $args' gave status $status, said: $err"
done <<'CASES'
|--bogus|知らないオプション '--bogus' (--help で使い方を表示)
LANG=C|--scale 0|--scale は 1 から 16 までの整数
LANG=en_US.UTF-8|--lang ja --bogus|知らないオプション
LANG=ja_JP.UTF-8|--lang en --bogus|unknown option '--bogus' (try --help)
LANG=de_DE.UTF-8|--paths|--paths goes with --scores
CASES
exit $failures
