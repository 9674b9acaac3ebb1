#!/usr/bin/env bash
# Has LibreOffice Writer and pandoc write RTF from the documents here, has
# LibreOffice extract the text of each RTF file, and runs the comparison
# (the test program given as the argument) on them. scripts/setup.sh --tests
# installs the two tools; without them this exits 77, for skipped.
set -euo pipefail
compare=$1
sources=$(cd "$(dirname "$0")" && pwd)

missing=()
command -v soffice >/dev/null || missing+=(soffice)
command -v pandoc >/dev/null || missing+=(pandoc)
if [ "${#missing[@]}" -gt 0 ]; then
    echo "SKIPPED: ${missing[*]} not installed; scripts/setup.sh --tests installs them"
    exit 77
fi

# Runs a tool with a bound; a run cut short names the tool.
bounded() {
    local status=0
    timeout 600 "$@" || status=$?
    [ "$status" -ne 124 ] || echo "FAIL: $1 did not finish within 600 s"
    return "$status"
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A profile of its own, so that no running LibreOffice is disturbed.
export HOME=$work/home
mkdir -p "$HOME"
cd "$work"
cp "$sources"/zh.html "$sources"/en.html .

# An HTML source opens as a web document unless the filter is named.
bounded soffice --headless --convert-to 'rtf:Rich Text Format' zh.html en.html
for language in zh en; do
    mv "$language.rtf" "libreoffice-$language.rtf"
    bounded pandoc -f html -t rtf -s "$language.html" -o "pandoc-$language.rtf"
done
bounded soffice --headless --convert-to 'txt:Text (encoded):UTF8' ./*.rtf

FIDELITY_DIR=$work "$compare"
