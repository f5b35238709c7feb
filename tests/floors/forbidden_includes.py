#!/usr/bin/env python3
"""The floors of the house hold: no folder includes a header of a floor above
it, and no program includes another program's.

    forbidden_includes.py SOURCE_DIR

Each source file belongs to the floor of the longest folder below that names
it (kit/raster is the kit's core, board/http the board). FORBIDDEN lists, for
each floor, the floors whose headers it may not include. Prints every
forbidden include with its file and line and fails, else one PASS line.
docs/architecture.md draws the floors.
"""
import os
import re
import sys

# Bottom to top. kit is the kit's core; kit/stb the pictures and text of the
# backends that draw without SDL; kit/comforts the player's comforts every
# window has, with no platform library; kit/sdl, kit/web and kit/win32 the
# backends; kit/sdl_comforts the desktop's player interface, a room above
# kit/sdl.
BACKENDS = ["kit/sdl", "kit/sdl_comforts", "kit/web", "kit/win32"]
PROGRAMS = ["app", "app/sim", "board"]
# The scenes, the program and the board see no window: no backend, and none
# of the comforts around one.
WINDOW_SIDE = BACKENDS + ["kit/comforts"]
ABOVE_KIT = ["common", "scene", "game", "story", "replay", "program"] + PROGRAMS

FORBIDDEN = {
    "kit": ["kit/stb", "kit/comforts"] + BACKENDS + ABOVE_KIT,
    "kit/stb": ["kit/comforts"] + BACKENDS + ABOVE_KIT,
    # Neutral: no backend's headers, so no platform's.
    "kit/comforts": ["kit/stb"] + BACKENDS + ABOVE_KIT,
    # The backend only opens the window, draws, plays sound and reads
    # devices: the player's interface beside it is the program's to wire.
    "kit/sdl": ["kit/comforts", "kit/sdl_comforts", "kit/web", "kit/win32"] + ABOVE_KIT,
    "kit/sdl_comforts": ["kit/web", "kit/win32"] + ABOVE_KIT,
    "kit/web": ["kit/comforts", "kit/sdl", "kit/sdl_comforts", "kit/win32"] + ABOVE_KIT,
    "kit/win32": ["kit/sdl", "kit/sdl_comforts", "kit/web"] + ABOVE_KIT,
    "common": WINDOW_SIDE + ["scene", "game", "story", "replay", "program"] + PROGRAMS,
    "scene": WINDOW_SIDE + ["replay", "program"] + PROGRAMS,
    "game": WINDOW_SIDE + ["replay", "program"] + PROGRAMS,
    "story": WINDOW_SIDE + ["replay", "program"] + PROGRAMS,
    "replay": WINDOW_SIDE + ["program"] + PROGRAMS,
    "program": WINDOW_SIDE + PROGRAMS,
    # The programs: each main with its backend; none includes another's.
    "app": ["app/sim", "board"],
    "app/sim": ["app", "board"],
    # The board runs the program on the kit's recording backend: no backend.
    "board": WINDOW_SIDE + ["app", "app/sim"],
}
FLOORS = sorted(FORBIDDEN.keys() | set(BACKENDS), key=len, reverse=True)
INCLUDE = re.compile(r'^\s*#\s*include\s*[<"]([^>"]+)[>"]')
SOURCES = (".h", ".hpp", ".c", ".cpp", ".mm")


def floor_of(path):
    """The floor a source-relative path belongs to, or None."""
    for floor in FLOORS:
        if path == floor or path.startswith(floor + "/"):
            return floor
    return None


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: forbidden_includes.py SOURCE_DIR")
    root = sys.argv[1]
    found = []
    for top in sorted({floor.split("/")[0] for floor in FLOORS}):
        for folder, _, names in os.walk(os.path.join(root, top)):
            for name in sorted(names):
                if not name.endswith(SOURCES):
                    continue
                path = os.path.relpath(os.path.join(folder, name), root)
                forbidden = FORBIDDEN.get(floor_of(path), [])
                with open(os.path.join(root, path), encoding="utf-8", errors="replace") as source:
                    for number, line in enumerate(source, 1):
                        match = INCLUDE.match(line)
                        if match and floor_of(match.group(1)) in forbidden:
                            found.append(f"{path}:{number}: {floor_of(path)}/ may not include "
                                         f"{match.group(1)} ({floor_of(match.group(1))}/)")
    if found:
        print("FAIL: an include goes up a floor or across to another program:")
        print("\n".join(found))
        return 1
    print(f"PASS: every include of {', '.join(sorted(FORBIDDEN))} keeps to its floors")
    return 0


if __name__ == "__main__":
    sys.exit(main())
