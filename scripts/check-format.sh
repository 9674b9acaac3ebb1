#!/usr/bin/env bash
# Checks that the lines a change adds or alters keep the house style of
# .clang-format; lines nobody touched keep theirs until someone does.
#
# The change is all since the commit where this branch left the upstream's
# main (git merge-base HEAD origin/main, or main in a clone without an
# origin), uncommitted edits included. On main itself it is the last commit,
# which for a merge is all that the merged branch brought. FORMAT_BASE=<commit>
# names another base. Exits 77 where there is nothing to compare with: no git
# checkout (a source package) or a clone too shallow to hold the base.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v git-clang-format >/dev/null || { echo "check-format.sh: git-clang-format is missing (apt-get install clang-format)" >&2; exit 1; }
git rev-parse --git-dir >/dev/null 2>&1 || { echo "SKIP: not a git checkout"; exit 77; }

base=${FORMAT_BASE:-}
if [ -z "$base" ]; then
    for upstream in origin/main main; do
        if git rev-parse -q --verify "$upstream^{commit}" >/dev/null; then
            base=$(git merge-base HEAD "$upstream" || true)
            break
        fi
    done
    if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
        base=$(git rev-parse -q --verify 'HEAD^1' || true)
    fi
fi
[ -n "$base" ] || { echo "SKIP: no commit to compare with"; exit 77; }

echo "Lines changed since $(git log -1 --format='%h %s' "$base")"
# git clang-format exits 0 whatever it finds; what it would change is a diff.
changes=$(git clang-format --diff --extensions c,h,cpp "$base" -- .)
echo "$changes"
if grep -q '^diff --git' <<<"$changes"; then
    echo "check-format.sh: these lines do not keep .clang-format; to mend them: git clang-format $base" >&2
    exit 1
fi
