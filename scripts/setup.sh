#!/usr/bin/env bash
# Installs what building and testing need and builds libjpeg for both targets; quick when all is there.
# Several checkouts may run this at once: apt, the source download and the libjpeg builds happen under
# one lock on the shared cache, and a build shows in the cache only once it is complete.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)

PACKAGES=(
  cmake make dpkg-dev nasm
  g++-mingw-w64-x86-64-posix g++-mingw-w64-i686-posix
  wine wine64 fonts-wine xvfb xauth xdotool x11-utils imagemagick
  qpdf poppler-utils libjpeg-turbo-progs img2pdf googletest
  mupdf-tools ghostscript nodejs
  wixl zip unzip
  xclip fonts-noto-cjk fonts-dejavu-core
)
TARGETS=(x64 x86)
CACHE_DIR=${QUILLBAY_CACHE:-$HOME/.cache/quillbay}

# shellcheck source=libjpeg-recipe.sh
source "$here/libjpeg-recipe.sh"
# CMakeLists.txt derives the same key from the same file.
LIBJPEG_KEY=$(sha256sum "$here/libjpeg-recipe.sh" | cut -c1-16)
SOURCE_DIR="$CACHE_DIR/source-$LIBJPEG_SOURCE_PACKAGE-${LIBJPEG_SOURCE_VERSION#*:}"

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }
libjpeg_dir() { echo "$CACHE_DIR/libjpeg-$LIBJPEG_KEY-$1"; }

missing_packages() {
  { dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${PACKAGES[@]}" 2>/dev/null || true; } |
    awk -v wanted="${PACKAGES[*]}" '
      $2 == "ii" { installed[$1] = 1 }
      END { n = split(wanted, p, " "); for (i = 1; i <= n; i++) if (!(p[i] in installed)) print p[i] }'
}

missing_builds() {
  local arch
  for arch in "${TARGETS[@]}"; do
    [ -d "$(libjpeg_dir "$arch")" ] || echo "$arch"
  done
}

install_packages() {
  local missing
  mapfile -t missing < <(missing_packages)
  [ ${#missing[@]} -eq 0 ] && return 0
  echo "setup: installing ${missing[*]}"
  as_root apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
}

# deb-src twins of the Debian archive's entries, in both of apt's formats.
source_entries_deb822() {
  awk '
    function flush() { if (binary && debian && enabled) printf "%s\n", stanza; stanza = ""; binary = debian = 0; enabled = 1 }
    BEGIN { enabled = 1 }
    /^[[:space:]]*$/ { flush(); next }
    /^Types:/ { if ($0 ~ /[[:space:]]deb([[:space:]]|$)/) binary = 1; $0 = "Types: deb-src" }
    /^URIs:/ && /\/debian/ { debian = 1 }
    /^Enabled:[[:space:]]*no/ { enabled = 0 }
    { stanza = stanza $0 "\n" }
    END { flush() }
  ' "$@"
}
source_entries_one_line() {
  sed -n 's|^deb \([^#]*/debian\)|deb-src \1|p' "$@"
}

# apt-get source needs deb-src entries: when there are none, add them beside the Debian archive's.
ensure_source_entries() {
  local lists=() sources=() f
  for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && lists+=("$f"); done
  for f in /etc/apt/sources.list.d/*.sources; do [ -f "$f" ] && sources+=("$f"); done
  if [ ${#lists[@]} -gt 0 ] && grep -qs '^deb-src ' "${lists[@]}"; then return 0; fi
  if [ ${#sources[@]} -gt 0 ] && grep -qs '^Types:.*deb-src' "${sources[@]}"; then return 0; fi

  local entries=""
  if [ ${#sources[@]} -gt 0 ]; then
    entries=$(source_entries_deb822 "${sources[@]}")
    [ -n "$entries" ] && as_root tee /etc/apt/sources.list.d/quillbay-src.sources <<<"$entries" >/dev/null
  fi
  if [ -z "$entries" ] && [ ${#lists[@]} -gt 0 ]; then
    entries=$(source_entries_one_line "${lists[@]}")
    [ -n "$entries" ] && as_root tee /etc/apt/sources.list.d/quillbay-src.list <<<"$entries" >/dev/null
  fi
  if [ -z "$entries" ]; then
    echo "setup: apt has no Debian archive entry to add a deb-src entry beside;" \
         "add a deb-src entry for Debian's main archive and run again" >&2
    exit 1
  fi
  echo "setup: added deb-src entries for apt-get source"
  as_root apt-get update -q
}

fetch_libjpeg_source() {
  [ -d "$SOURCE_DIR" ] && return 0
  ensure_source_entries
  local fetch
  fetch=$(mktemp -d "$CACHE_DIR/.fetch.XXXXXX")
  chmod 755 "$fetch"  # apt downloads as its own user
  if ! (cd "$fetch" && apt-get source -q "$LIBJPEG_SOURCE_PACKAGE=$LIBJPEG_SOURCE_VERSION"); then
    echo "setup: apt-get source $LIBJPEG_SOURCE_PACKAGE=$LIBJPEG_SOURCE_VERSION failed; apt offers:" \
         "$(apt-cache showsrc "$LIBJPEG_SOURCE_PACKAGE" 2>/dev/null | sed -n 's/^Version: //p' | paste -sd ' ')" >&2
    exit 1
  fi
  local fetched
  fetched=$(sed -n 's/^Version: //p' "$fetch"/*.dsc | head -n 1)
  if [ "$fetched" != "$LIBJPEG_SOURCE_VERSION" ]; then
    echo "setup: asked apt for $LIBJPEG_SOURCE_PACKAGE $LIBJPEG_SOURCE_VERSION and got $fetched" >&2
    exit 1
  fi
  mv -T "$fetch" "$SOURCE_DIR"
}

build_libjpeg() {  # $1 = x64 | x86
  local arch=$1 final
  final=$(libjpeg_dir "$arch")
  [ -d "$final" ] && return 0
  local src work log target_flags
  src=$(find "$SOURCE_DIR" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  work=$(mktemp -d "$CACHE_DIR/.build.XXXXXX")
  log="$CACHE_DIR/libjpeg-$LIBJPEG_KEY-$arch.log"
  read -ra target_flags <<<"$(libjpeg_target_flags "$arch")"
  echo "setup: building libjpeg $LIBJPEG_SOURCE_VERSION for $arch"
  if ! {
    cmake -S "$src" -B "$work/build" "${LIBJPEG_CMAKE_FLAGS[@]}" "${target_flags[@]}" \
      -DCMAKE_INSTALL_PREFIX="$work/install" &&
      cmake --build "$work/build" -j"$(nproc)" &&
      cmake --install "$work/build"
  } >"$log" 2>&1; then
    echo "setup: building libjpeg for $arch failed; the build log is $log" >&2
    exit 1
  fi
  # The rename is what makes the build visible: a reader sees all of it or nothing.
  mv -T "$work/install" "$final"
  rm -rf "$work"
  echo "setup: libjpeg for $arch is in $final"
}

# The quick path: everything present, nothing locked, apt not asked.
if [ -z "$(missing_packages)" ] && [ -z "$(missing_builds)" ]; then
  exit 0
fi

mkdir -p "$CACHE_DIR"
exec 9>"$CACHE_DIR/.lock"
if ! flock -n 9; then
  echo "setup: waiting for another set-up to finish"
  flock 9
fi
# Under the lock nobody else is fetching or building: what a run that was killed left behind goes.
rm -rf "$CACHE_DIR"/.fetch.* "$CACHE_DIR"/.build.*
trap 'rm -rf "$CACHE_DIR"/.fetch.* "$CACHE_DIR"/.build.*' EXIT

install_packages
if [ -n "$(missing_builds)" ]; then
  fetch_libjpeg_source
  for arch in $(missing_builds); do build_libjpeg "$arch"; done
fi
