#!/usr/bin/env bash
# installed_game_test.sh -- installs the game under a scratch prefix and checks that every file
# lands in its XDG place and that the installed binary finds its assets from elsewhere.
set -euo pipefail
build=$1 prefix=$2
rm -rf "$prefix"
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.snowfieldsnake.Snake
for f in bin/snake lib/snake/snake_drawing.so share/snake/assets/manifest.json share/applications/$id.desktop \
         share/metainfo/$id.metainfo.xml; do
  [ -f "$prefix/$f" ] || { echo "not installed: $f"; exit 1; }
done
for size in 16 24 32 48 64 128 256; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ -f "$icon" ] || { echo "no ${size}px icon"; exit 1; }
  # A PNG's width and height are the big-endian words at bytes 16 and 20.
  read -r w0 w1 w2 w3 h0 h1 h2 h3 < <(od -An -tu1 -j16 -N8 "$icon")
  got="$(((w0 << 24) | (w1 << 16) | (w2 << 8) | w3))x$(((h0 << 24) | (h1 << 16) | (h2 << 8) | h3))"
  [ "$got" = "${size}x$size" ] || { echo "the ${size}px icon is $got"; exit 1; }
done
grep -qx "Icon=$id" "$prefix/share/applications/$id.desktop"
# From another directory, with no --assets: the binary looks beside its own install.
cd /
"$prefix/bin/snake" --headless --frames 3 --data-dir "$prefix/data" --events "$prefix/events.txt"
grep -q '"signin"' "$prefix/events.txt"
echo "installed game ran from / with its installed assets"
