#!/usr/bin/env bash
# The house: every #include in src/ runs down or stays in its own room.
# model/ and pc/ stand at the bottom, side by side; plot/, sound/ (the wave
# as sound) and data/ (a graph's numbers) above them, side by side, then
# dialogue/, then the rooms that frontends share (audio/, png/), then the
# frontends and recording/ (the recorder around any frontend's host), none of
# which includes another. And every header from outside the project (<...>
# beyond the C++ standard library) is one that its room may use: the rooms
# below the frontends none (but data/, fmt's shortest decimals, from its
# headers alone); png/ its deflate and its reader; each frontend its own
# system's. Usage: ci/house_check.sh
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
    plot | sound | data) echo 1 ;;
    dialogue) echo 2 ;;
    frontends/audio | frontends/png) echo 3 ;;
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

# The headers from outside the project that each room may include, as
# patterns; a room not listed includes the C++ standard library alone (a
# header named without a dot or a slash, <vector>, <cstdio>).
declare -A system_headers=(
  [data]="fmt/format.h"
  [frontends/audio]="SDL2/* dlfcn.h pthread.h signal.h fcntl.h unistd.h"
  [frontends/recording]="fcntl.h signal.h sys/stat.h unistd.h"
  [frontends/headless]="fcntl.h sys/stat.h unistd.h nlohmann/json.hpp"
  [frontends/png]="isa-l/* png.h"
  [frontends/terminal]="termios.h sys/ioctl.h poll.h signal.h fcntl.h unistd.h curses.h term.h glib.h dlfcn.h isa-l/igzip_lib.h"
  [frontends/window]="SDL2/* X11/* dlfcn.h fcntl.h png.h sys/stat.h unistd.h"
  [frontends/web]="emscripten.h emscripten/*"
)
# The program's side of the window and the tones, which starts without SDL:
# only the module that it loads includes SDL.
without_sdl="frontends/window/sdl_module_loader.* frontends/audio/tones_opening.*"

may_include() {
  local path="$1" header="$2" pattern patterns
  [[ "$header" =~ ^[a-z_]+$ ]] && return 0
  if [[ "$header" == SDL2/* ]]; then
    read -ra patterns <<<"$without_sdl"
    for pattern in "${patterns[@]}"; do
      # shellcheck disable=SC2053 # the pattern is a glob
      [[ "$path" == $pattern ]] && return 2
    done
  fi
  read -ra patterns <<<"${system_headers[$(room "$path")]:-}"
  for pattern in "${patterns[@]}"; do
    # shellcheck disable=SC2053
    [[ "$header" == $pattern ]] && return 0
  done
  return 1
}

outside=0
while IFS=: read -r file _ header; do
  path="${file#src/}"
  may_include "$path" "$header" && continue
  if [ $? -eq 2 ]; then
    echo "$file includes <$header>: the program's side starts without SDL"
  else
    echo "$file includes <$header>: $(room "$path") may not include it"
  fi
  outside=1
done < <(grep -rHn --include='*.hpp' --include='*.cpp' -oP '^\s*#\s*include\s*<\K[^>]+(?=>)' src)
[ "$outside" -eq 0 ] && echo "every room includes only the system headers it may"
[ "$bad" -eq 0 ] && [ "$outside" -eq 0 ]
