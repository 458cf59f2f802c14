#!/usr/bin/python3
"""The page's fonts are cut to the game's texts, and the build stops when a text holds a
character that the cut fonts cannot draw. Run on small made-up sources:

usage: font_check_test.py CUT_FONTS_PY WORK_DIR
"""
import os
import shutil
import subprocess
import sys

CASES = [
    # (what, source text, builds, characters the cut fonts must hold)
    ('Korean and Japanese texts', 'const char* a = "한국어"; const char* b = "日本語のテキスト";', True, '한국어日本語テキ'),
    ('a character only in a comment is no text', '// 😀\nconst char* a = "눈";', True, '눈'),
    ('an emoji the faces lack stops the build', 'const char* a = "눈 😀";', False, ''),
]


def main():
    cut_fonts, work = sys.argv[1:3]
    failed = 0
    for what, source, builds, held in CASES:
        case = os.path.join(work, str(CASES.index((what, source, builds, held))))
        shutil.rmtree(case, ignore_errors=True)
        os.makedirs(os.path.join(case, 'src'))
        with open(os.path.join(case, 'src', 'texts.cpp'), 'w', encoding='utf-8') as f:
            f.write(source)
        done = subprocess.run([sys.executable, cut_fonts, os.path.join(case, 'fonts'),
                               os.path.join(case, 'src')], capture_output=True, text=True)
        ok = (done.returncode == 0) == builds
        if ok and builds:
            from fontTools.ttLib import TTFont
            for face in ('korean.otf', 'japanese.otf'):
                cmap = TTFont(os.path.join(case, 'fonts', face)).getBestCmap()
                ok = ok and all(ord(c) in cmap for c in held)
        if ok and not builds:
            ok = 'U+1F600' in done.stderr
        print(f"{'ok  ' if ok else 'FAIL'} {what}" + ('' if ok else f': {done.stderr.strip()}'))
        failed += not ok
    sys.exit(1 if failed else 0)


if __name__ == '__main__':
    main()
