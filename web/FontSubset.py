#!/usr/bin/python3
"""The page's fonts, cut down to the characters the game can show.

  FontSubset.py chars SOURCE_DIR             the characters, as UTF-8, one line
  FontSubset.py subset SOURCE_DIR FONT OUT   FONT with only those characters, written to OUT

The characters are every printable ASCII character (numbers, and whatever the code formats) and
every other character written anywhere in the game's code (engine/, game/, app/) or content
(assets/data/): a text the game shows comes from one of those. A character that the font itself
lacks stops the build, since the game would show it as a missing glyph.
"""
import logging
import os
import sys

SOURCE_FOLDERS = ("engine", "game", "app", os.path.join("assets", "data"))
SOURCE_SUFFIXES = (".cpp", ".h", ".toml")
LARGEST_SOURCE = 8 * 1024 * 1024


def characters(source_dir):
    found = set(chr(c) for c in range(0x20, 0x7F))
    for folder in SOURCE_FOLDERS:
        top = os.path.join(source_dir, folder)
        if not os.path.isdir(top):
            sys.exit(f"FontSubset.py: no folder {top}")
        for root, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if not name.endswith(SOURCE_SUFFIXES):
                    continue
                path = os.path.join(root, name)
                if os.path.getsize(path) > LARGEST_SOURCE:
                    sys.exit(f"FontSubset.py: {path} is larger than any source should be")
                with open(path, encoding="utf-8") as f:
                    found.update(c for c in f.read() if c >= " " and c != "\x7f")
    return "".join(sorted(found))


def subset(source_dir, font_path, out_path):
    from fontTools import subset as ftsubset
    from fontTools.ttLib import TTFont

    # Its notes on tables it drops (a font editor's timestamp) are no trouble of ours.
    logging.getLogger("fontTools").setLevel(logging.ERROR)

    text = characters(source_dir)
    cmap = TTFont(font_path).getBestCmap()
    missing = [c for c in text if ord(c) not in cmap]
    if missing:
        shown = " ".join(f"U+{ord(c):04X}" for c in missing)
        sys.exit(f"FontSubset.py: {font_path} has no glyph for {shown}, which the game's texts use")
    options = ftsubset.Options()
    options.notdef_outline = True  # a character that slips through still shows as a box
    options.layout_features = ["*"]
    font = TTFont(font_path)
    subsetter = ftsubset.Subsetter(options=options)
    subsetter.populate(text=text)
    subsetter.subset(font)
    kept = font.getBestCmap()
    lost = [c for c in text if ord(c) not in kept]
    if lost:
        sys.exit(f"FontSubset.py: the subset of {font_path} lost " + " ".join(f"U+{ord(c):04X}" for c in lost))
    temporary = out_path + ".part"
    font.save(temporary)
    os.replace(temporary, out_path)


def main(argv):
    if len(argv) == 3 and argv[1] == "chars":
        sys.stdout.write(characters(argv[2]) + "\n")
    elif len(argv) == 5 and argv[1] == "subset":
        subset(argv[2], argv[3], argv[4])
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv)
