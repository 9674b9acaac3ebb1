#!/usr/bin/env bash
# Installs the build into a temporary prefix with awkward characters, checks
# the launcher and the AppStream data with their validators, then starts the
# program under Xvfb, through its launcher and from an empty folder, shows
# the first effect and copies its code: the installed program finds its
# installed data. Last, removing what install_manifest.txt lists must remove
# every file.
set -euo pipefail
build=$1
here=$(cd "$(dirname "$0")" && pwd)

for tool in desktop-file-validate appstreamcli gio xvfb-run xdotool xclip; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix="$work/pre fix \$HOME"
cmake --install "$build" --prefix "$prefix" >/dev/null

id=org.zendrilo.Zendrilo
launcher="$prefix/share/applications/$id.desktop"
desktop-file-validate "$launcher"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >/dev/null
for icon in {16x16,22x22,24x24,32x32,48x48,64x64,128x128,256x256,512x512}/apps/$id.png scalable/apps/$id.svg; do
    test -s "$prefix/share/icons/hicolor/$icon" || { echo "FAIL: no icon $icon"; exit 1; }
done
if [ -w "$prefix/share/zendrilo/classic/favo.nls" ] && [ "$(id -u)" -ne 0 ]; then
    echo "FAIL: installed data is writable"
    exit 1
fi

bash "$here/first_effect.sh" gio launch "$launcher"
# Started from a terminal in an empty folder, the program installed to
# another prefix than the build was configured for finds its data beside it.
mkdir "$work/empty"
(cd "$work/empty" && bash "$here/first_effect.sh" "$prefix/bin/zendrilo")

# What the install listed is all it wrote: removing that leaves no file.
xargs -d '\n' rm -f < "$build/install_manifest.txt"
left=$(find "$prefix" ! -type d)
if [ -n "$left" ]; then
    echo "FAIL: left after removing what install_manifest.txt lists:"
    echo "$left"
    exit 1
fi

# Started at logon for a folder that is gone since, the program starts as
# from any other folder and finds its data. The entry is written as the
# program writes it, by the test's own registration helper.
register="$build/tests/logon_start_register"
if [ -x "$register" ]; then
    prefix="$work/logon prefix"
    cmake --install "$build" --prefix "$prefix" >/dev/null
    export XDG_CONFIG_HOME="$work/config"
    mkdir "$work/gone"
    "$register" "$prefix/bin/zendrilo" "$work/gone" >/dev/null
    rmdir "$work/gone"
    entry="$XDG_CONFIG_HOME/autostart/MyApp.desktop"
    (cd "$work/empty" && bash "$here/first_effect.sh" gio launch "$entry")
    if [ -e "$entry" ]; then
        echo "FAIL: the logon entry is still there"
        exit 1
    fi
fi
echo "installed program shows and copies its effects; the manifest removes it"
