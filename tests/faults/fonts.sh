#!/usr/bin/env bash
# With a fontconfig set-up of its own that offers only a Latin font, or no
# font at all, doromoka-sim says so in one line naming the font package to
# install, plays into a round without a crash and, with the Latin font,
# still draws the round's clock in white digits.
#
#   fonts.sh SIM SOURCE_ROOT latin|none
set -uo pipefail
sim=$1
source_root=$2
fonts=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/catalogue.sh"
source "$here/../e2e/pixels.sh"

latin_fonts=/usr/share/fonts/truetype/dejavu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/fonts" "$work/cache"
case $fonts in
    latin)
        [ -d "$latin_fonts" ] || { echo "no $latin_fonts (scripts/deps.sh --test installs it)"; exit 1; }
        font_dir=$latin_fonts
        ;;
    none) font_dir=$work/fonts ;;
    *) echo "unknown fonts $fonts"; exit 2 ;;
esac
cat >"$work/fonts.conf" <<CONF
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">
<fontconfig>
  <dir>$font_dir</dir>
  <cachedir>$work/cache</cachedir>
</fontconfig>
CONF

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

# Title, opening, and 60 passes into the round.
printf '2\n1 Z\n2\n1 Z\n60\n' >"$work/keys"
(cd "$source_root" && FONTCONFIG_FILE="$work/fonts.conf" exec "$sim" --frames 66 \
    --keys "$work/keys" --trace "$work/trace" --shot "66:$work/round.png" 2>"$work/said")
status=$?
[ "$status" -eq 0 ] || fail "doromoka-sim ended with status $status"
report=$(sanitizer_report "$work/said")
[ -z "$report" ] || fail "sanitizer report: $report"
road=$(scene_road "$work/trace")
[ "$road" = "Start Opening Game" ] || fail "the scenes went: $road"
lines=$(wc -l <"$work/said")
[ "$lines" -eq 1 ] || fail "$lines lines on standard error, not one"
grep -q '^doromoka: .*font.*fonts-kouzan-mouhitsu' "$work/said" ||
    fail "the line does not name the font package to install"
if [ "$fonts" = latin ]; then
    white=$(count_near "$work/round.png" white 8% 90x25+550+0)
    [ "$white" -gt 20 ] || fail "no white clock in the top-right corner of the round"
fi

if [ "$failures" -ne 0 ]; then
    echo "standard error was:"
    head -n 20 "$work/said"
    exit 1
fi
echo "ok: $fonts: $(cat "$work/said")"
