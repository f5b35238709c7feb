# Sourced by the Windows tests: checks that the program $1 names is built and
# that Wine is there, then boots a throwaway Wine prefix in a temporary
# folder ($work, removed on exit with everything Wine started there). Sets
# wine (the command), work, and boot_seconds (how long booting took).
# A test that starts a program in the background names it in $pid, which
# the exit stops.
if [ ! -f "$1" ]; then
    echo "FAIL: no $1 (make windows builds it)"
    exit 1
fi
wine=$(command -v wine || command -v wine64 || true)
if [ -z "$wine" ]; then
    echo "FAIL: Wine is not installed (scripts/deps.sh --test installs it)"
    exit 1
fi
work=$(mktemp -d)
pid=
wine_cleanup() {
    [ -n "$pid" ] && kill "$pid" 2>/dev/null
    WINEPREFIX="$work/prefix" wineserver -k 2>/dev/null
    rm -rf "$work"
}
trap wine_cleanup EXIT
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
boot_start=$(date +%s.%N)
"$wine" wineboot -i >/dev/null 2>&1
boot_seconds=$(awk -v start="$boot_start" -v end="$(date +%s.%N)" 'BEGIN { printf "%.1f", end - start }')
