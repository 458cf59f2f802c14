#!/usr/bin/python3
"""The page around the game: index.html, the web app manifest with icons drawn from the
game's art, and the service worker with the list of files it keeps.

usage: make_page.py WEB_SOURCE_DIR ASSETS_DIR PAGE_DIR   (PAGE_DIR holds snake.js/.wasm/.data)
"""
import hashlib
import json
import os
import shutil
import sys

from PIL import Image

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
        'background_color': '#0b1020', 'theme_color': '#0b1020', 'icons': icons,
    }
    with open(os.path.join(page, 'manifest.webmanifest'), 'w') as f:
        json.dump(manifest, f, indent=1)
    files = ['./', 'index.html', 'snake.js', 'snake.wasm', 'snake.data', 'manifest.webmanifest',
             'icon-192.png', 'icon-512.png']
    digest = hashlib.sha256()
    for name in files[1:]:
        with open(os.path.join(page, name), 'rb') as f:
            digest.update(f.read())
    with open(os.path.join(web, 'sw.js')) as f:
        worker = f.read()
    worker = worker.replace('@VERSION@', digest.hexdigest()[:16])
    worker = worker.replace('@FILES@', ', '.join(json.dumps(n) for n in files))
    with open(os.path.join(page, 'sw.js'), 'w') as f:
        f.write(worker)


if __name__ == '__main__':
    main()
