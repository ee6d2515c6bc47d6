#!/usr/bin/env bash
# Checks that dependencies run one way, core <- platform <- settings <- model
# <- desktop and cli, and that only desktop/ includes Qt (platform/ Qt Core,
# for the tz database behind QTimeZone). Prints each offending include
# and exits 1 when there is one. Run from anywhere: bash scripts/check-layers.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# The folders each layer may include headers from (besides its own).
declare -A allowed=(
  [core]="core"
  [platform]="core platform"
  [settings]="core platform settings"
  [model]="core platform settings model"
  [cli]="core platform settings model cli"
  [desktop]="core platform settings model desktop"
)

# Which layer holds each header of ours.
declare -A owner=()
for layer in "${!allowed[@]}"; do
  while IFS= read -r header; do owner[$(basename "$header")]=$layer; done \
    < <(find "$layer" -name '*.h' -o -name '*.h.in' | sed 's/\.in$//')
done

status=0
for layer in "${!allowed[@]}"; do
  while IFS=: read -r file line include; do
    name=$(sed -E 's/.*#include[[:space:]]*[<"]([^">]+)[">].*/\1/' <<<"$include")
    if [[ $include == *'<Q'* && $layer != desktop && $layer != platform ]]; then
      echo "$file:$line: Qt outside desktop/: $name"; status=1; continue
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
if ((status == 0)); then echo "Layers: dependencies run one way; Qt only in desktop/ and platform/; core/ pure."; fi
exit $status
