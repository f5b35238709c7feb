# Every picture and sound file the game reads, with the smallest size a
# sheet's picture must have (columns x cell width, rows x cell height).
# Sourced by the tests.

# path, then "W H" for a sheet or "-" for a picture drawn whole or a sound.
catalogue=(
    "File/Graph/character_main.png" "256 256"
    "File/Graph/character.png" "256 64"
    "File/Graph/wildcharacter.png" "256 256"
    "File/Graph/GARIBO.png" "256 256"
    "File/Graph/effect1.png" "1280 128"
    "File/Graph/coin.png" "512 32"
    "File/Graph/vacant_land.png" "-"
    "File/Graph/fence.png" "192 192"
    "File/Graph/clay pipe.png" "192 32"
    "File/Graph/Green feild.png" "810 90"
    "File/Graph/Endroll-1.png" "-"
    "File/Graph/end.png" "-"
    "File/Graph/rogo.png" "-"
    "File/Graph/chara_back.png" "-"
    "File/Sound/money1.mp3" "-"
    "File/Sound/money2.mp3" "-"
    "File/Sound/money3.mp3" "-"
    "File/Sound/money4.mp3" "-"
    "File/Sound/attack.mp3" "-"
    "File/Sound/attack2.mp3" "-"
    "File/Sound/BGM/RezededeTheme.mp3" "-"
    "File/Sound/BGM/RezededeEnding.mp3" "-"
    "File/Sound/BGM/RezededeBAD.mp3" "-"
    "File/Sound/BGM/RezededeTitle.mp3" "-"
)

# The key script of one full cycle of scenes: the title (Z), the opening (Z),
# a whole round of walking and punching (5400 frames and a few to spare), the
# ending (Z accepted after its first 300 updates) and the title again.
cycle_keys() {
    printf '2\n1 Z\n2\n1 Z\n'
    for _ in $(seq 54); do
        printf '30 RIGHT DOWN\n1 Z\n20 LEFT UP\n40 Z\n9\n'
    done
    printf '10\n305\n1 Z\n10\n'
}
cycle_frames=5732

# scene_road TRACE: the scenes a trace passes through, in order, one word each.
scene_road() {
    grep -o '"scene":"[A-Za-z0-9]*"' "$1" | uniq | cut -d'"' -f4 | tr '\n' ' ' | sed 's/ $//'
}

# sanitizer_report FILE: the first line of a sanitizer's report in FILE, if any.
sanitizer_report() {
    grep -m 1 -E 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: (Address|UndefinedBehavior)Sanitizer' "$1"
}
