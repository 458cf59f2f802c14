#!/usr/bin/python3
"""The page around the game: index.html, the web app manifest with icons drawn from the
game's art, and the service worker with the list of files it keeps.

usage: make_page.py WEB_SOURCE_DIR ASSETS_DIR PAGE_DIR   (PAGE_DIR holds snake.js/.wasm/.data)
       make_page.py --worker WEB_SOURCE_DIR PAGE_DIR       (the worker alone, for the files there)
"""
import hashlib
import json
import os
import shutil
import sys

from PIL import Image

# What the service worker keeps. The game's script, wasm and data package work only together:
# the worker keeps them only as this build made them.
FILES = ['./', 'index.html', 'snake.js', 'snake.wasm', 'snake.data', 'manifest.webmanifest',
         'icon-192.png', 'icon-512.png']
GAME = ['snake.js', 'snake.wasm', 'snake.data']


def icon(assets, size, out):
    """The game's own icon: doubled in whole pixels where it grows, smoothed where it shrinks."""
    picture = Image.open(os.path.join(assets, 'icons', '256.png')).convert('RGBA')
    smooth = Image.LANCZOS if size < picture.width else Image.NEAREST
    picture.resize((size, size), smooth).save(out)


def main():
    web, assets, page = sys.argv[1:4]
    shutil.copyfile(os.path.join(web, 'index.html'), os.path.join(page, 'index.html'))
    icons = []
    for size in (192, 512):
        name = f'icon-{size}.png'
        icon(assets, size, os.path.join(page, name))
        icons.append({'src': name, 'sizes': f'{size}x{size}', 'type': 'image/png'})
    manifest = {
        'name': 'Snowfield Snake', 'short_name': 'Snowfield', 'start_url': './index.html',
        'scope': './', 'display': 'fullscreen', 'orientation': 'portrait',
        'background_color': '#000000', 'theme_color': '#000000', 'icons': icons,
    }
    with open(os.path.join(page, 'manifest.webmanifest'), 'w') as f:
        json.dump(manifest, f, indent=1)
    write_worker(web, page)


def write_worker(web, page):
    """sw.js: a cache named after the page's files and the worker itself, so that a new build
    or a new worker never fills the cache the old one serves from, and the SHA-256 of each of
    the game's files."""
    with open(os.path.join(web, 'sw.js')) as f:
        worker = f.read()
    version = hashlib.sha256(worker.encode())
    build = {}
    for name in FILES[1:]:
        with open(os.path.join(page, name), 'rb') as f:
            data = f.read()
        version.update(data)
        if name in GAME:
            build[name] = hashlib.sha256(data).hexdigest()
    worker = worker.replace('@VERSION@', version.hexdigest()[:16])
    worker = worker.replace('@FILES@', ', '.join(json.dumps(n) for n in FILES))
    worker = worker.replace('@BUILD@', json.dumps(build))
    with open(os.path.join(page, 'sw.js'), 'w') as f:
        f.write(worker)


if __name__ == '__main__':
    if sys.argv[1] == '--worker':
        write_worker(*sys.argv[2:4])
    else:
        main()
