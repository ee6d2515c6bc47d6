#!/usr/bin/env bash
# Lays the seventeen icon pictures side by side, four times enlarged, on mid-grey
# so that their transparent parts show. Usage: scripts/icon-sheet.sh [output.png]
set -euo pipefail
source "$(dirname "${BASH_SOURCE[0]}")/lib/checks.sh"

root=$(cd "$(dirname "$0")/.." && pwd)
icons="$root/resources/icons"
out="${1:-$root/docs/icon-sheet.png}"

command -v convert >/dev/null || { echo "icon-sheet: ImageMagick (convert) is not installed" >&2; exit 1; }

names=(ICON_KESTRANE)
for n in $(seq -w 1 16); do names+=("MARS$n"); done

# Labels need a font; without one the sheet is drawn unlabelled.
label=()
if convert -list font 2>/dev/null | grep -q 'Font: DejaVu-Sans$'; then
  label=(-font DejaVu-Sans -pointsize 11 -fill white)
fi

tiles=()
scratch_folder tmp
for name in "${names[@]}"; do
  file="$icons/$name.ico"
  [ -f "$file" ] || { echo "icon-sheet: $file is missing" >&2; exit 1; }
  if ((${#label[@]})); then
    convert -background '#808080' "$file" -filter point -resize 400% -flatten \
      -gravity south -splice 0x14 "${label[@]}" -annotate +0+1 "$name" "$tmp/$name.png"
  else
    convert -background '#808080' "$file" -filter point -resize 400% -flatten "$tmp/$name.png"
  fi
  tiles+=("$tmp/$name.png")
done

mkdir -p "$(dirname "$out")"
# Kestrane's own icon above, the sixteen frames below in two rows of eight.
convert -background '#808080' \
  \( "${tiles[0]}" -gravity center -extent 1088x150 \) \
  \( "${tiles[@]:1:8}" -bordercolor '#808080' -border 4 +append \) \
  \( "${tiles[@]:9:8}" -bordercolor '#808080' -border 4 +append \) \
  -gravity center -append -bordercolor '#808080' -border 8 -strip "$out"
echo "icon-sheet: wrote $out"
