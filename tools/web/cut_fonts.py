#!/usr/bin/python3
"""Cuts the Korean and Japanese faces of Noto Sans CJK down to the characters the game's texts
use, and fails when a text has a character that a cut face does not hold.

usage: cut_fonts.py OUT_DIR SOURCE_DIR

The texts are the string literals of the game's sources; every printable ASCII character is
kept as well (numbers and names are put together at run time). Layout features and hinting
stay, so the text is drawn exactly as with the whole face.
"""
import os
import re
import subprocess
import sys

from fontTools.ttLib import TTFont

FACES = {'korean.otf': 'Noto Sans CJK KR:lang=ko', 'japanese.otf': 'Noto Sans CJK JP:lang=ja'}
LITERAL = re.compile(r'"((?:[^"\\\n]|\\.)*)"')
COMMENT = re.compile(r'//[^\n]*|/\*.*?\*/', re.S)


def literals(text):
    """The string literals of C++ source, comments left out (a quote inside one is no text)."""
    out, pos = [], 0
    while True:
        lit, com = LITERAL.search(text, pos), COMMENT.search(text, pos)
        if lit is None:
            return out
        if com is not None and com.start() < lit.start():
            pos = com.end()
            continue
        out.append(lit.group(1))
        pos = lit.end()


def game_characters(source_dir):
    chars = {chr(c) for c in range(0x20, 0x7f)}
    for root, _, files in os.walk(source_dir):
        for name in files:
            if name.endswith(('.cpp', '.h')):
                with open(os.path.join(root, name), encoding='utf-8') as f:
                    for text in literals(f.read()):
                        chars.update(c for c in text if ord(c) > 0x7f)
    return ''.join(sorted(chars))


def face(pattern):
    found = subprocess.run(['fc-match', '-f', '%{file}|%{index}', pattern],
                           capture_output=True, text=True, check=True).stdout
    path, index = found.split('|')
    return path, int(index)


def main():
    out_dir, source_dir = sys.argv[1:3]
    os.makedirs(out_dir, exist_ok=True)
    chars = game_characters(source_dir)
    text_file = os.path.join(out_dir, 'characters.txt')
    with open(text_file, 'w', encoding='utf-8') as f:
        f.write(chars)
    missing = {}
    for name, pattern in FACES.items():
        path, index = face(pattern)
        out = os.path.join(out_dir, name)
        subprocess.run([sys.executable, '-m', 'fontTools.subset', path, f'--font-number={index}',
                        f'--text-file={text_file}', f'--output-file={out}', '--layout-features=*',
                        '--hinting', '--notdef-outline'], check=True)
        cmap = TTFont(out).getBestCmap()
        lost = [c for c in chars if c != ' ' and ord(c) not in cmap and ord(c) >= 0x20]
        if lost:
            missing[name] = lost
    if missing:
        for name, lost in missing.items():
            print(f'cut_fonts: {name} has no glyph for ' +
                  ' '.join(f'{c} (U+{ord(c):04X})' for c in lost), file=sys.stderr)
        sys.exit(1)
    print(f'cut_fonts: {len(chars)} characters in ' +
          ', '.join(f'{n} {os.path.getsize(os.path.join(out_dir, n)) // 1024} KiB' for n in FACES))


if __name__ == '__main__':
    main()
