# Pixel checks on screenshots, with ImageMagick. Sourced by the tests.
# Counts are printed in full (-precision 16): past a million pixels
# ImageMagick would write them as 2.0736e+06.

# count_near FILE COLOR FUZZ [GEOMETRY]: how many pixels of FILE (or of the
# GEOMETRY crop of it, WxH+X+Y) lie within FUZZ (e.g. 12%) of COLOR.
count_near() {
    local file=$1 color=$2 fuzz=$3 geometry=${4:-}
    local crop=()
    [ -n "$geometry" ] && crop=(-crop "$geometry" +repage)
    convert -precision 16 "$file" "${crop[@]}" -alpha off -fuzz "$fuzz" -transparent "$color" \
        -alpha extract -negate -format '%[fx:round(mean*w*h)]\n' info:
}

# count_lit FILE [GEOMETRY]: how many pixels are not (nearly) black.
count_lit() {
    local file=$1 geometry=${2:-}
    local total black
    if [ -n "$geometry" ]; then
        total=$(convert -precision 16 "$file" -crop "$geometry" +repage -format '%[fx:w*h]\n' info:)
    else
        total=$(convert -precision 16 "$file" -format '%[fx:w*h]\n' info:)
    fi
    black=$(count_near "$file" black 4% "$geometry")
    echo $((total - black))
}

# count_changed A B: how many pixels differ noticeably between two pictures
# of the same size.
count_changed() {
    # compare prints the count on standard error and exits 1 when they differ.
    compare -metric AE -fuzz 6% "$1" "$2" null: 2>&1 | cut -d' ' -f1 | cut -d. -f1
}
