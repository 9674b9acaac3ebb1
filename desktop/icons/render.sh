#!/usr/bin/env bash
# Renders the one drawing of the icon into every hicolor size, and the small
# sizes into the pictures compiled into the program. Run it after changing
# the drawing and commit what it writes; building needs neither tool.
#   apt-get install librsvg2-bin imagemagick
set -euo pipefail
cd "$(dirname "$0")"
svg=org.zendrilo.Zendrilo.svg
resources=../../src/app/resources

for size in 16 22 24 32 48 64 128 256 512; do
    rsvg-convert -w "$size" -h "$size" "$svg" -o "$size.png"
done
# XPM keeps no partial transparency; the tile's rim is opaque, so only the
# rounded corners lose their softening.
for size in 16 24 32 48; do
    convert-im6.q16 "$size.png" -channel A -threshold 50% +channel "xpm:-" \
        | sed -e "s/^static .*char \*.*\[\] = {/static const char *application_icon_$size[] = {/" \
        > "$resources/application-icon-$size.xpm"
done
