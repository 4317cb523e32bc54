# How zlib is built for both targets; read by setup.sh, which keys the build by this file's content
# (CMakeLists.txt derives the same key). The library's C files compiled as they are, into libz.a.

ZLIB_SOURCE_PACKAGE=zlib
ZLIB_SOURCE_VERSION=1:1.2.13.dfsg-1
ZLIB_NEEDS=()

# $1 the unpacked source, $2 the prefix to install into, $3 the target (x64 or x86).
zlib_build() {
  local src=$1 prefix=$2 arch=$3
  compile_static_library "$arch" "$prefix/lib/libz.a" "$src" \
    adler32.c compress.c crc32.c deflate.c gzclose.c gzlib.c gzread.c gzwrite.c infback.c \
    inffast.c inflate.c inftrees.c trees.c uncompr.c zutil.c
  mkdir -p "$prefix/include" "$prefix/share/licenses/zlib"
  cp "$src/zlib.h" "$src/zconf.h" "$prefix/include/"
  cp "$src/LICENSE" "$prefix/share/licenses/zlib/"
}
