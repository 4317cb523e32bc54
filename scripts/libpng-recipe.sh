# How libpng is built for both targets, on our zlib; read by setup.sh, which keys the build by this
# file's content and zlib's recipe (CMakeLists.txt derives the same key).

LIBPNG_SOURCE_PACKAGE=libpng1.6
LIBPNG_SOURCE_VERSION=1.6.39-2+deb12u5
LIBPNG_NEEDS=(zlib)

# $1 the unpacked source, $2 the prefix to install into, $3 the target (x64 or x86).
libpng_build() {
  local src=$1 prefix=$2 arch=$3 zlib flags
  zlib=$(library_dir zlib "$arch")
  read -ra flags <<<"$(cmake_target_flags "$arch")"
  cmake -S "$src" -B "$prefix.build" "${flags[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_EXECUTABLES=OFF -DPNG_TESTS=OFF \
    -DZLIB_INCLUDE_DIR="$zlib/include" -DZLIB_LIBRARY="$zlib/lib/libz.a" \
    -DCMAKE_INSTALL_PREFIX="$prefix" &&
    cmake --build "$prefix.build" -j"$(nproc)" &&
    cmake --install "$prefix.build" &&
    mkdir -p "$prefix/share/licenses/libpng" &&
    cp "$src/LICENSE" "$prefix/share/licenses/libpng/"
}
