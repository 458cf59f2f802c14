#!/usr/bin/python3
"""The art and sound as the page carries them: every file the game loads, the music in half
its bytes, and the settings naming the page's own fonts.

usage: pack_assets.py ASSETS_DIR OUT_DIR

Left out: the contact sheet (a picture for the artists, never drawn by the game).
"""
import os
import shutil
import sys
import wave

LEFT_OUT = {'contact_sheet.png'}
MUSIC = 'bgm.wav'


def music_for_the_page(src, dst):
    """16-bit mono music as 8-bit: the same length and tune in half the bytes, then packed
    well by the page's compression (the effects are short and stay as they are)."""
    with wave.open(src) as w:
        if w.getsampwidth() != 2 or w.getcomptype() != 'NONE':
            shutil.copyfile(src, dst)
            return
        params, frames = w.getparams(), w.readframes(w.getnframes())
    samples = memoryview(frames).cast('h')
    # Rounded, with a small dither so that quiet passages do not turn into steps.
    seed, out = 1, bytearray(len(samples))
    for i, s in enumerate(samples):
        seed = (seed * 1103515245 + 12345) & 0x7FFFFFFF
        v = (s + 32768 + ((seed >> 16) % 256) - 128) >> 8
        out[i] = min(255, max(0, v))
    with wave.open(dst, 'wb') as w:
        w.setparams(params._replace(sampwidth=1))
        w.writeframes(bytes(out))


def main():
    src, dst = sys.argv[1:3]
    if os.path.isdir(dst):
        shutil.rmtree(dst)
    os.makedirs(dst)
    for name in sorted(os.listdir(src)):
        path = os.path.join(src, name)
        if name in LEFT_OUT or not os.path.isfile(path):
            continue
        if name == MUSIC:
            music_for_the_page(path, os.path.join(dst, name))
        else:
            shutil.copyfile(path, os.path.join(dst, name))
    with open(os.path.join(dst, 'services.ini'), 'a', encoding='utf-8') as f:
        f.write('\n; The page\'s fonts, cut to the game\'s texts.\nfont_file_ko = fonts/korean.otf\nfont_file_ja = fonts/japanese.otf\n')


if __name__ == '__main__':
    main()
