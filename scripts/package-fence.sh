#!/usr/bin/env bash
# Fails when a library of ours uses an outside package that it does not link itself: a header of the package included
# in the library's folder, or a symbol of the package's libraries that the library's objects need.
# package-fence.sh NAME ARCHIVE FOLDER TABLE [LINKED...]: TABLE has one line for each package, its target, an extended
# regular expression for its headers and its libraries, split by tabs; LINKED is what the library links itself.
set -euo pipefail
export LC_ALL=C

name=$1
archive=$2
folder=$3
table=$4
shift 4
linked=" $* "
links() { [[ $linked == *" $1 "* ]]; }

mapfile -t packages <"$table"
status=0

# An include belongs to the first package whose headers it names, so SDL_mixer.h is SDL2_mixer's and not SDL2's.
shopt -s nullglob
sources=("$folder"/*.h "$folder"/*.cpp)
if [ ${#sources[@]} -gt 0 ]; then
  included='<([^>]+)>'
  while IFS=: read -r file line text; do
    [[ $text =~ $included ]]
    header=${BASH_REMATCH[1]}
    for entry in "${packages[@]}"; do
      IFS=$'\t' read -r target headers libraries <<<"$entry"
      if [[ $header =~ ^($headers)$ ]]; then
        if ! links "$target"; then
          echo "$file:$line: $name includes <$header> of $target, which it does not link"
          status=1
        fi
        break
      fi
    done
  done < <(grep -HnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*<[^>]+>' "${sources[@]}" || true)
fi

# A header can come through a floor that links the package; what the objects call must still be linked here.
needed=$(nm -u --format=just-symbols "$archive" | { grep -vE '(^$|:$)' || true; } | sort -u)
for entry in "${packages[@]}"; do
  IFS=$'\t' read -r target headers libraries <<<"$entry"
  if links "$target" || [ -z "$libraries" ]; then
    continue
  fi
  # Versions and the linker's own markers are defined in every library and name nothing of the package.
  # shellcheck disable=SC2086
  used=$(for library in $libraries; do
    nm -D --defined-only "$library" | awk '$2 != "A" { sub(/@.*/, "", $3); print $3 }'
  done | { grep -vxE '_end|_edata|__bss_start|_init|_fini' || true; } | sort -u | comm -12 - <(echo "$needed"))
  if [ -n "$used" ]; then
    names=$(c++filt <<<"$used" | head -n 3 | paste -sd ';' | sed 's/;/; /g')
    echo "$name uses $names of $target, which it does not link"
    status=1
  fi
done
exit $status
