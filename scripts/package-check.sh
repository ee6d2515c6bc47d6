#!/usr/bin/env bash
# Builds the Debian package as Debian would (scripts/build-package.sh) and
# checks it:
#   - lintian, informational tags included: fails on any tag but the one
#     that cannot apply (see below);
#   - the installed tree as a software centre reads it: the metainfo, its
#     desktop entry and icon (appstreamcli validate-tree --pedantic), and the
#     desktop entry (desktop-file-validate).
#
# Usage: bash scripts/package-check.sh
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"
cd "$(dirname "$0")/.."
bash scripts/setup.sh

package=$(bash scripts/build-package.sh build/package | tail -n 1)
echo "== $package"
dpkg-deb --contents "$package" | awk '{print $1, $6}'

echo "== lintian"
report=$(lintian --info --display-info --fail-on none "$package" 2>&1) || { echo "$report"; exit 1; }
echo "$report"
# Every tag fails the check, informational ones too, but one that cannot
# apply: spelling-error-in-binary for a word that no source file holds.
# strings(1) finds such a word where the compiler stores a text in pieces
# (" nam" of " names", "setts" of "settings"); no reader ever sees it.
unexplained=0
while read -r line; do
  if [[ $line =~ ^I:\ kestrane:\ spelling-error-in-binary\ ([^ ]+)\  ]] &&
     ! grep -rqw --include='*.cpp' --include='*.h' -- "${BASH_REMATCH[1]}" core settings model cli desktop; then
    echo "(cannot apply: \"${BASH_REMATCH[1]}\" is in no source file) $line"
    continue
  fi
  echo "FAIL: $line"
  unexplained=$((unexplained + 1))
done < <(grep -E '^[EWIXP]: ' <<<"$report")
((unexplained == 0)) || { echo "lintian: $unexplained tag(s)" >&2; exit 1; }
echo "lintian: no tags but those that cannot apply"

scratch_folder tree
dpkg-deb --extract "$package" "$tree"
echo "== appstreamcli validate-tree --pedantic --no-net"
# --no-net: the screenshots' addresses are checked for form only; the
# released pictures are on the project's site, not on this machine.
report=$(appstreamcli validate-tree --pedantic --no-net "$tree" 2>&1) || { echo "$report"; exit 1; }
echo "$report"
if grep -Eq '^[EWIP]: ' <<<"$report"; then echo "appstreamcli: issues reported" >&2; exit 1; fi
echo "== desktop-file-validate"
desktop-file-validate "$tree"/usr/share/applications/*.desktop
echo "desktop-file-validate: nothing to report"
