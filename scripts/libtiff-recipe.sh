# How libtiff is built for both targets, on our libjpeg and zlib and none of its optional libraries;
# read by setup.sh, which keys the build by this file's content and the recipes of libjpeg and zlib
# (CMakeLists.txt derives the same key).

LIBTIFF_SOURCE_PACKAGE=tiff
LIBTIFF_SOURCE_VERSION=4.5.0-6+deb12u4
LIBTIFF_NEEDS=(libjpeg zlib)

# $1 the unpacked source, $2 the prefix to install into, $3 the target (x64 or x86).
libtiff_build() {
  local src=$1 prefix=$2 arch=$3 jpeg zlib flags
  jpeg=$(library_dir libjpeg "$arch")
  zlib=$(library_dir zlib "$arch")
  read -ra flags <<<"$(cmake_target_flags "$arch")"
  cmake -S "$src" -B "$prefix.build" "${flags[@]}" -DCMAKE_BUILD_TYPE=Release \
    -DBUILD_SHARED_LIBS=OFF -Dtiff-tools=OFF -Dtiff-tests=OFF -Dtiff-contrib=OFF -Dtiff-docs=OFF \
    -Dcxx=OFF -Dwin32-io=ON \
    -Djpeg=ON -Dold-jpeg=ON -Dzlib=ON -Dpixarlog=OFF \
    -Dlibdeflate=OFF -Dlzma=OFF -Dzstd=OFF -Dwebp=OFF -Djbig=OFF -Dlerc=OFF \
    -DJPEG_INCLUDE_DIR="$jpeg/include" -DJPEG_LIBRARY="$jpeg/lib/libjpeg.a" \
    -DZLIB_INCLUDE_DIR="$zlib/include" -DZLIB_LIBRARY="$zlib/lib/libz.a" \
    -DCMAKE_DISABLE_FIND_PACKAGE_OpenGL=ON -DCMAKE_DISABLE_FIND_PACKAGE_GLUT=ON \
    -DCMAKE_INSTALL_PREFIX="$prefix" &&
    cmake --build "$prefix.build" -j"$(nproc)" &&
    cmake --install "$prefix.build" &&
    mkdir -p "$prefix/share/licenses/libtiff" &&
    cp "$src/LICENSE.md" "$prefix/share/licenses/libtiff/"
}
