#!/usr/bin/env bash
# The documents tell one story: the manual page, the AppStream data, the
# package description, the README and --help agree with each other and with
# the program.
#   bash one_story.sh PROGRAM SOURCE_DIR DATA_DIR_FROM_PROGRAM
set -euo pipefail
program=$1
top=$2
# The program names its data directory as found from where it runs.
data=$(realpath -m -s "$(dirname "$program")/$3")
man=$top/debian/zendrilo.1
metainfo=$top/desktop/org.zendrilo.Zendrilo.metainfo.xml
control=$top/debian/control
readme=$top/README.md
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}
words() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
# Whatever the lines break at.
has() { # FILE TEXT WHY
    words < "$1" | grep -qF -- "$2" || fail "$(basename "$1") lacks $3: '$2'"
}

# Where the effects are read from, and how to start on the installed ones.
help=$(QT_QPA_PLATFORM=offscreen "$program" --help)
for text in "classic/ and button/ in the current directory" "$data" "cd $data && zendrilo"; do
    grep -qF -- "$text" <<<"$help" || fail "--help lacks '$text'"
done
has "$man" "cd /usr/share/zendrilo && zendrilo" "how to start on the installed effects"
has "$readme" "cd /usr/share/zendrilo && zendrilo" "how to start on the installed effects"
has "$man" "Cannot open file" "what a folder of one's own makes every effect say"

# What the README tells a user, the manual tells too.
has "$man" "delete the pasted code's first line" "deleting the title line"
has "$readme" "then delete its first line" "deleting the title line"
has "$man" ".BR F10 \" or \" Alt" "F10"
has "$man" ".BR Shift+F10" "Shift+F10"
has "$man" "if you uninstall before that" "removing the logon entry after an uninstall"
has "$readme" "several hundred packages" "what the test set-up installs"
has "$man" "apt install fonts-wqy-microhei" "how to mend captions that no font draws"
has "$readme" "apt-get install fonts-wqy-microhei" "how to mend captions that no font draws"
grep -qF "fonts-wqy-microhei (apt install fonts-wqy-microhei)" "$top/src/app/CaptionFonts.cpp" \
    || fail "the program's message and the manual name different fonts"

# The snippets go anywhere in a page, not only into its body.
for file in "$man" "$metainfo" "$control" "$readme"; do
    if grep -qiE '<body>|the body of' "$file"; then
        fail "$(basename "$file") still says the code goes into the body: $(grep -iE '<body>|the body of' "$file")"
    fi
done

# One release: the project's version, the changelog's and AppStream's, on
# the changelog's date; the manual page of that month.
version=$(sed -n 's/^project(zendrilo VERSION \([^ ]*\) .*/\1/p' "$top/CMakeLists.txt")
packaged=$(sed -n '1s/^zendrilo (\([^)]*\)).*/\1/p' "$top/debian/changelog")
released=$(date -u -d "$(sed -n '0,/^ -- .*>  /s/^ -- .*>  //p' "$top/debian/changelog")" +%F)
[ "$packaged" = "$version" ] || fail "debian/changelog is at $packaged, the project at $version"
has "$metainfo" "<release version=\"$version\" date=\"$released\"/>" "the release of the changelog"
has "$man" ".TH ZENDRILO 1 \"$(date -u -d "$released" '+%B %Y')\" \"Zendrilo $version\"" "the release's month"

# The package description and AppStream's say the same, word for word.
package=$(sed -n '/^Description:/,$p' "$control" | tail -n +2 | grep -v '^ \.$' | words)
appstream=$(sed -n '/<description>/,/<\/description>/p' "$metainfo" | grep -v 'description>' | sed 's/<\/\?p>//g' | words)
[ "$package" = "$appstream" ] || fail "the package description and AppStream's differ:
  package:   $package
  AppStream: $appstream"

[ "$failed" -eq 0 ] && echo "the documents agree"
exit "$failed"
