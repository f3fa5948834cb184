#!/usr/bin/env bash
# The house: every #include in src/ runs down or stays in its own room.
# model/ and pc/ stand at the bottom, side by side; plot/ above them, then
# dialogue/, then the rooms that frontends share (audio/, recording/, png/), then
# the frontends, none of which includes another. Usage: ci/house_check.sh
set -euo pipefail
cd "$(dirname "$0")/.."

# The room of a path below src/, and its floor.
room() {
  case "$1" in
    frontends/*) echo "$1" | cut -d/ -f1-2 ;;
    *) echo "$1" | cut -d/ -f1 ;;
  esac
}
floor() {
  case "$1" in
    model | pc) echo 0 ;;
    plot) echo 1 ;;
    dialogue) echo 2 ;;
    frontends/audio | frontends/recording | frontends/png) echo 3 ;;
    frontends/*) echo 4 ;;
    *) echo "unknown room $1" >&2; exit 2 ;;
  esac
}

bad=0
while IFS=: read -r file _ included; do
  from=$(room "${file#src/}")
  to=$(room "$included")
  [ "$from" = "$to" ] && continue
  if [ "$(floor "$to")" -ge "$(floor "$from")" ]; then
    echo "$file includes $included: $from may not include $to"
    bad=1
  fi
done < <(grep -rHn --include='*.hpp' --include='*.cpp' -oP '^#include "\K[^"]+(?=")' src |
         sed 's/:\([0-9]*\):/:\1:/')
[ "$bad" -eq 0 ] && echo "every include in src/ runs down or stays in its room"
exit "$bad"
