#!/usr/bin/env bash
# Checks that dependencies run one way, core <- platform <- settings <- model
# <- forms <- desktop and cli, and that only desktop/ includes Qt (platform/
# Qt Core for the tz database behind QTimeZone, Qt SQL for the observing log;
# forms/ Qt Core, Gui and Svg, to paint the observing forms without widgets).
# Prints each offending include and exits 1 when there is one. Run from anywhere: bash scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders each layer may include headers from (besides its own).
declare -A allowed=(
  [core]="core"
  [platform]="core platform"
  [settings]="core platform settings"
  [model]="core platform settings model"
  [forms]="core platform settings model forms"
  [cli]="core platform settings model forms cli"
  [desktop]="core platform settings model forms desktop"
)

# The Qt modules each layer besides desktop/ may include.
declare -A qt_allowed=(
  [platform]="QtCore QtSql"
  [forms]="QtCore QtGui QtSvg"
)

# Which layer holds each header of ours.
declare -A owner=()
for layer in "${!allowed[@]}"; do
  while IFS= read -r header; do owner[$(basename "$header")]=$layer; done \
    < <(find "$layer" -name '*.h' -o -name '*.h.in' | sed 's/\.in$//')
done

# The Qt module a header of Qt's belongs to, by the folder that holds it.
declare -A qt_module_cache=()
qt_module_of() {
  local name=${1#*/} found
  if [[ -z ${qt_module_cache[$name]:-} ]]; then
    found=$(find "$qt_headers" -maxdepth 2 -name "$name" -printf '%h\n' 2>/dev/null | head -n1)
    qt_module_cache[$name]=$(basename "${found:-unknown}")
  fi
  echo "${qt_module_cache[$name]}"
}
qt_headers=$(find /usr/include /usr/local/include -maxdepth 3 -type d -name QtCore -printf '%h\n' 2>/dev/null | head -n1)

status=0
for layer in "${!allowed[@]}"; do
  while IFS=: read -r file line include; do
    name=$(sed -E 's/.*#include[[:space:]]*[<"]([^">]+)[">].*/\1/' <<<"$include")
    if [[ $include == *'<Q'* && $layer != desktop ]]; then
      module=$(qt_module_of "$name")
      if [[ " ${qt_allowed[$layer]:-} " != *" $module "* ]]; then
        echo "$file:$line: Qt ($module) outside desktop/: $name"; status=1
      fi
      continue
    fi
    from=${owner[$(basename "$name")]:-}
    [[ -z $from ]] && continue  # a system or library header
    if [[ " ${allowed[$layer]} " != *" $from "* ]]; then
      echo "$file:$line: $layer/ includes $from/$name"; status=1
    fi
  done < <(grep -Hn '^[[:space:]]*#include' -r "$layer" --include='*.h' --include='*.cpp' --include='*.in')
done
# core/ is pure: the clock, the zone data, files and the environment are platform/'s.
while IFS= read -r hit; do
  echo "$hit: core/ reads the system"; status=1
done < <(grep -HnE 'localtime|mktime|tzset|std::time\(|clock_gettime|getenv|fopen|::open\(|<fstream>|<ctime>' -r core \
           --include='*.h' --include='*.cpp' || true)
if ((status == 0)); then echo "Layers: dependencies run one way; Qt only in desktop/, platform/ (Core, SQL) and forms/ (Core, Gui, Svg); core/ pure."; fi
exit $status
