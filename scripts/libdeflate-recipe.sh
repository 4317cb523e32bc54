# How libdeflate is built for both targets: its zlib compressor and what that needs, for pictures
# written again; read by setup.sh, which keys the build by this file's content (CMakeLists.txt derives
# the same key). The C files compiled as they are, into libdeflate.a.

LIBDEFLATE_SOURCE_PACKAGE=libdeflate
LIBDEFLATE_SOURCE_VERSION=1.14-1
LIBDEFLATE_NEEDS=()

# $1 the unpacked source, $2 the prefix to install into, $3 the target (x64 or x86).
libdeflate_build() {
  local src=$1 prefix=$2 arch=$3 triple file objects=()
  triple=$(target_triple "$arch")
  mkdir -p "$prefix/lib/objects" "$prefix/include" "$prefix/share/licenses/libdeflate"
  # The processor's features are asked at run time, to pick the vector code for adler32 and matching.
  for file in adler32.c deflate_compress.c utils.c zlib_compress.c x86/cpu_features.c; do
    objects+=("$prefix/lib/objects/$(basename "${file%.c}").o")
    "$triple-gcc-posix" -O2 -I"$src" -c "$src/lib/$file" -o "${objects[-1]}" || return 1
  done
  "$triple-ar" rcs "$prefix/lib/libdeflate.a" "${objects[@]}" && rm -rf "$prefix/lib/objects" &&
    cp "$src/libdeflate.h" "$prefix/include/" &&
    cp "$src/COPYING" "$prefix/share/licenses/libdeflate/"
}
