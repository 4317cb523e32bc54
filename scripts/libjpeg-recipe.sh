# How libjpeg is built for both targets; read by setup.sh. The build cache is keyed by this file's
# content, and CMakeLists.txt computes the same key: any change here builds afresh beside the old build.

# The Debian source package, as apt knows its version (epoch included).
LIBJPEG_SOURCE_PACKAGE=libjpeg-turbo
LIBJPEG_SOURCE_VERSION=1:2.1.5-2

LIBJPEG_CMAKE_FLAGS=(
  -DCMAKE_BUILD_TYPE=Release
  -DCMAKE_ASM_NASM_COMPILER=nasm -DREQUIRE_SIMD=ON
  -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_ARITH_DEC=ON -DWITH_ARITH_ENC=OFF
)

# The cross-compiling flags of one target: x64 or x86.
libjpeg_target_flags() {
  local triple processor
  case $1 in
    x64) triple=x86_64-w64-mingw32 processor=AMD64 ;;
    x86) triple=i686-w64-mingw32 processor=X86 ;;
    *) echo "unknown target $1" >&2; return 1 ;;
  esac
  echo "-DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=$processor" \
       "-DCMAKE_C_COMPILER=$triple-gcc-posix -DCMAKE_RC_COMPILER=$triple-windres"
}
