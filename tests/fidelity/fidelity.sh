#!/usr/bin/env bash
# Has LibreOffice Writer and pandoc write RTF from the documents here, has
# LibreOffice extract the text of each RTF file, and runs the comparison
# (the test program given as the argument) on them. Installs the two tools
# when missing; exits 77, for skipped, when they cannot be had.
set -euo pipefail
compare=$1
sources=$(cd "$(dirname "$0")" && pwd)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo -n "$@"; fi
}

missing=()
command -v soffice >/dev/null || missing+=(libreoffice-writer-nogui)
command -v pandoc >/dev/null || missing+=(pandoc)
if [ "${#missing[@]}" -gt 0 ]; then
    echo "installing ${missing[*]}"
    if ! { as_root apt-get update -qq &&
           as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"; }; then
        echo "SKIPPED: cannot install ${missing[*]}"
        exit 77
    fi
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# A profile of its own, so that no running LibreOffice is disturbed.
export HOME=$work/home
mkdir -p "$HOME"
cd "$work"
cp "$sources"/zh.html "$sources"/en.html .

# An HTML source opens as a web document unless the filter is named.
timeout 600 soffice --headless --convert-to 'rtf:Rich Text Format' zh.html en.html
for language in zh en; do
    mv "$language.rtf" "libreoffice-$language.rtf"
    pandoc -f html -t rtf -s "$language.html" -o "pandoc-$language.rtf"
done
timeout 600 soffice --headless --convert-to 'txt:Text (encoded):UTF8' ./*.rtf

FIDELITY_DIR=$work "$compare"
