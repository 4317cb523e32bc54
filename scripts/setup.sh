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
  qpdf poppler-utils libjpeg-turbo-progs libtiff-tools img2pdf googletest
  mupdf-tools ghostscript nodejs
  wixl zip unzip
  xclip fonts-noto-cjk fonts-dejavu-core
  python3-pil python3-numpy
)
TARGETS=(x64 x86)
CACHE_DIR=${QUILLBAY_CACHE:-$HOME/.cache/quillbay}
# In build order: a library comes after the ones it needs.
LIBRARIES=(libjpeg zlib libpng libtiff giflib libdeflate)

for library in "${LIBRARIES[@]}"; do
  # shellcheck source=/dev/null
  source "$here/$library-recipe.sh"
done
LIBJPEG_NEEDS=()

upper() { tr '[:lower:]' '[:upper:]' <<<"$1"; }
# What a library is built from: its recipe after the recipes of what it needs. The key is their
# content's hash, which CMakeLists.txt derives from the same files in the same order.
recipe_files() {
  local needs="$(upper "$1")_NEEDS[@]" need
  for need in "${!needs}"; do echo "$here/$need-recipe.sh"; done
  echo "$here/$1-recipe.sh"
}
library_key() { local files; mapfile -t files < <(recipe_files "$1"); cat "${files[@]}" | sha256sum | cut -c1-16; }
library_dir() { echo "$CACHE_DIR/$1-$(library_key "$1")-$2"; }
source_package() { local v; v="$(upper "$1")_SOURCE_PACKAGE"; echo "${!v}"; }
source_version() { local v; v="$(upper "$1")_SOURCE_VERSION"; echo "${!v}"; }
source_dir() { local version; version=$(source_version "$1"); echo "$CACHE_DIR/source-$(source_package "$1")-${version#*:}"; }

# The cross-compiling flags of one target, for a library built with CMake.
cmake_target_flags() { echo "$(libjpeg_target_flags "$1") -DCMAKE_CXX_COMPILER=$(target_triple "$1")-g++-posix"; }
target_triple() {
  case $1 in
    x64) echo x86_64-w64-mingw32 ;;
    x86) echo i686-w64-mingw32 ;;
    *) echo "unknown target $1" >&2; return 1 ;;
  esac
}
# A static library from C files of one folder, for a library whose own build makes more than that.
compile_static_library() {  # $1 target, $2 the library file, $3 the folder, then the C files
  local arch=$1 library=$2 folder=$3 triple objects=() file
  shift 3
  triple=$(target_triple "$arch")
  mkdir -p "$(dirname "$library")" "$library.objects"
  for file in "$@"; do
    "$triple-gcc-posix" -O2 -c "$folder/$file" -o "$library.objects/${file%.c}.o" || return 1
    objects+=("$library.objects/${file%.c}.o")
  done
  "$triple-ar" rcs "$library" "${objects[@]}" && rm -rf "$library.objects"
}

libjpeg_build() {  # the source, the prefix, the target
  local target_flags
  read -ra target_flags <<<"$(libjpeg_target_flags "$3")"
  cmake -S "$1" -B "$2.build" "${LIBJPEG_CMAKE_FLAGS[@]}" "${target_flags[@]}" \
    -DCMAKE_INSTALL_PREFIX="$2" &&
    cmake --build "$2.build" -j"$(nproc)" &&
    cmake --install "$2.build"
}

as_root() { if [ "$(id -u)" = 0 ]; then "$@"; else sudo "$@"; fi; }

missing_packages() {
  { dpkg-query -W -f='${Package} ${db:Status-Abbrev}\n' "${PACKAGES[@]}" 2>/dev/null || true; } |
    awk -v wanted="${PACKAGES[*]}" '
      $2 == "ii" { installed[$1] = 1 }
      END { n = split(wanted, p, " "); for (i = 1; i <= n; i++) if (!(p[i] in installed)) print p[i] }'
}

missing_builds() {  # "library target" a line
  local library arch
  for library in "${LIBRARIES[@]}"; do
    for arch in "${TARGETS[@]}"; do
      [ -d "$(library_dir "$library" "$arch")" ] || echo "$library $arch"
    done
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

fetch_source() {  # $1 library
  local dir package version
  dir=$(source_dir "$1") package=$(source_package "$1") version=$(source_version "$1")
  [ -d "$dir" ] && return 0
  ensure_source_entries
  local fetch
  fetch=$(mktemp -d "$CACHE_DIR/.fetch.XXXXXX")
  chmod 755 "$fetch"  # apt downloads as its own user
  if ! (cd "$fetch" && apt-get source -q "$package=$version"); then
    echo "setup: apt-get source $package=$version failed; apt offers:" \
         "$(apt-cache showsrc "$package" 2>/dev/null | sed -n 's/^Version: //p' | paste -sd ' ')" >&2
    exit 1
  fi
  local fetched
  fetched=$(sed -n 's/^Version: //p' "$fetch"/*.dsc | head -n 1)
  if [ "$fetched" != "$version" ]; then
    echo "setup: asked apt for $package $version and got $fetched" >&2
    exit 1
  fi
  mv -T "$fetch" "$dir"
}

build_library() {  # $1 library, $2 = x64 | x86
  local library=$1 arch=$2 final
  final=$(library_dir "$library" "$arch")
  [ -d "$final" ] && return 0
  local src work log
  src=$(find "$(source_dir "$library")" -mindepth 1 -maxdepth 1 -type d | head -n 1)
  work=$(mktemp -d "$CACHE_DIR/.build.XXXXXX")
  log="$final.log"
  echo "setup: building $library $(source_version "$library") for $arch"
  if ! "${library}_build" "$src" "$work/install" "$arch" >"$log" 2>&1; then
    echo "setup: building $library for $arch failed; the build log is $log" >&2
    exit 1
  fi
  # The rename is what makes the build visible: a reader sees all of it or nothing.
  mv -T "$work/install" "$final"
  rm -rf "$work"
  echo "setup: $library for $arch is in $final"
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
mapfile -t builds < <(missing_builds)
for build in "${builds[@]}"; do
  read -r library arch <<<"$build"
  fetch_source "$library"
  build_library "$library" "$arch"
done
