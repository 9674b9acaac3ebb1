#!/usr/bin/env bash
# Every #include "<layer>/..." in src/ follows one table: a file includes
# the headers of its own layer and of the layers its row names, none other.
# An include of a file beside it (the program's own pictures) names no layer;
# one that climbs out with ".." is refused.
#   bash include_layers.sh SOURCE_DIR
set -euo pipefail
top=$1

# Includes point one way: app -> codeview -> document -> rtf and text ->
# system; the catalogue sits beside, over the code pages, and the
# clipboard's keeper over system.
declare -A may_include=(
    [app]="codeview catalogue document clipboard system"
    [codeview]="document"
    [document]="rtf text system"
    [rtf]="text system"
    [text]="system"
    [system]=""
    [catalogue]="text"
    [clipboard]="system"
)

failed=0
for dir in "$top"/src/*/; do
    layer=$(basename "$dir")
    if [[ ! -v may_include[$layer] ]]; then
        echo "FAIL: src/$layer has no row in the table"
        failed=1
        continue
    fi
    while IFS=: read -r file line text; do
        path=$(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' <<<"$text")
        [[ $path == */* ]] || continue
        where="${file#"$top"/}:$line"
        if [[ $path == *..* ]]; then
            echo "FAIL: $where climbs out of its layer: $path"
            failed=1
            continue
        fi
        [ -e "$(dirname "$file")/$path" ] && continue
        target=${path%%/*}
        [ "$target" = "$layer" ] && continue
        [[ " ${may_include[$layer]} " == *" $target "* ]] && continue
        echo "FAIL: $where: $layer may not include $target ($path)"
        failed=1
    done < <(grep -rnH '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' "$dir")
done
[ "$failed" -eq 0 ] && echo "every include follows the layers"
exit "$failed"
