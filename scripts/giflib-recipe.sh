# How giflib is built for both targets; read by setup.sh, which keys the build by this file's
# content (CMakeLists.txt derives the same key). The library's C files only, into libgif.a: its
# makefile builds the tools and a shared library as well.

GIFLIB_SOURCE_PACKAGE=giflib
GIFLIB_SOURCE_VERSION=5.2.1-2.5+deb12u1
GIFLIB_NEEDS=()

# $1 the unpacked source, $2 the prefix to install into, $3 the target (x64 or x86).
giflib_build() {
  local src=$1 prefix=$2 arch=$3
  compile_static_library "$arch" "$prefix/lib/libgif.a" "$src" \
    dgif_lib.c egif_lib.c gifalloc.c gif_err.c gif_font.c gif_hash.c openbsd-reallocarray.c
  mkdir -p "$prefix/include" "$prefix/share/licenses/giflib"
  cp "$src/gif_lib.h" "$prefix/include/"
  cp "$src/COPYING" "$prefix/share/licenses/giflib/"
}
