#!/usr/bin/env bash
# Cross-builds, for the Windows target, the libraries Debian ships no usable MinGW-w64 build of:
# zlib, libpng, FreeType, libjpeg-turbo, HarfBuzz and FriBidi from Debian's own source packages, and
# GoogleTest from /usr/src/googletest. Static libraries only, installed into BUILD_DIR/deps, the prefix that
# tools/build-windows.sh hands to CMake. A library whose stamp matches its recipe is not built
# again, so a second run does nothing.
#
# The sources come through apt with a private state folder (BUILD_DIR/deps-work/apt) whose only
# entries are deb-src twins of this machine's deb entries: the system's apt configuration is never
# changed, so there is nothing to restore afterwards, and no root is needed.
#
# Usage: tools/build-windows-deps.sh [BUILD_DIR]     (default: build-windows)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build-windows}")
prefix=$build/deps
work=$build/deps-work
toolchain=$root/cmake/mingw-w64-x86_64.cmake
jobs=$(nproc)

# name | where the source comes from | CMake options, or "configure:" and the options of an
# Autotools build. A changed line rebuilds its library.
recipes=(
  "zlib|deb:zlib|"
  "libpng|deb:libpng1.6|-DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF"
  "freetype|deb:freetype|-DBUILD_SHARED_LIBS=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON"
  "libjpeg-turbo|deb:libjpeg-turbo|-DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF -DWITH_SIMD=OFF"
  "googletest|dir:/usr/src/googletest|-DBUILD_GMOCK=OFF -DINSTALL_GTEST=ON"
  "harfbuzz|deb:harfbuzz|-DBUILD_SHARED_LIBS=OFF -DHB_BUILD_SUBSET=OFF -DHB_HAVE_FREETYPE=OFF -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_BUILD_UTILS=OFF"
  "fribidi|deb:fribidi|configure: --enable-static --disable-shared --disable-docs"
)

stamp_of() { echo "$prefix/stamps/$1"; }
is_built() { [ -f "$(stamp_of "$1")" ] && [ "$(cat "$(stamp_of "$1")")" = "$2" ]; }

# A zlib installed before it had a pkg-config description is installed again.
[ -f "$prefix/lib/pkgconfig/zlib.pc" ] || rm -f "$(stamp_of zlib)"
pending=()
for recipe in "${recipes[@]}"; do
  is_built "${recipe%%|*}" "$recipe" || pending+=("$recipe")
done
((${#pending[@]})) || exit 0
mkdir -p "$prefix/stamps" "$work/src" "$work/build"

# --- Debian sources -------------------------------------------------------------------------
apt_dir=$work/apt
apt_options=(
  -o "Dir::Etc::SourceList=$apt_dir/sources.list"
  -o "Dir::Etc::SourceParts=$apt_dir/sources.list.d"
  -o "Dir::State::Lists=$apt_dir/lists"
  -o "Dir::Cache=$apt_dir/cache"
  -o "APT::Sandbox::User=root"  # the downloads land in our folder, which _apt may not write to
  -qq
)

# Writes deb-src entries that mirror the machine's deb entries (both apt file formats).
write_source_entries() {
  rm -rf "$apt_dir/sources.list.d"
  mkdir -p "$apt_dir/sources.list.d" "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial"
  { cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null || true; } |
    sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' >"$apt_dir/sources.list"
  local file
  for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    sed 's/^Types:.*/Types: deb-src/' "$file" >"$apt_dir/sources.list.d/$(basename "$file")"
  done
}

# Unpacks Debian's source package $1 with Debian's patches applied; prints its folder.
fetch_debian_source() {
  local package=$1 log=$work/src/$1.log
  rm -rf "${work:?}/src/$package" && mkdir -p "$work/src/$package"
  # The newest version first; when its files cannot be fetched (a security archive out of
  # reach), the release's own version.
  local codename
  codename=$(. /etc/os-release && echo "${VERSION_CODENAME:-}")
  (cd "$work/src/$package" &&
    { apt-get "${apt_options[@]}" source "$package" >"$log" 2>&1 ||
      { [ -n "$codename" ] && rm -rf ./* && echo "($package: falling back to $package/$codename)" >&2 &&
        apt-get "${apt_options[@]}" source "$package/$codename" >>"$log" 2>&1; }; }) ||
    { tail -n 20 "$log" >&2; return 1; }
  find "$work/src/$package" -mindepth 1 -maxdepth 1 -type d | head -n 1
}

if [[ " ${pending[*]}" == *"|deb:"* ]]; then
  command -v dpkg-source >/dev/null || { echo "dpkg-source is missing: run tools/install-deps.sh" >&2; exit 1; }
  write_source_entries
  apt-get "${apt_options[@]}" update
fi

# --- Building -------------------------------------------------------------------------------
# Runs a step with its output in the library's log; on failure shows the log's end.
logged() {
  "$@" >>"$log" 2>&1 || { tail -n 30 "$log" >&2; return 1; }
}

configure() {  # source folder, options...
  local source=$1
  shift
  rm -rf "$tree"
  logged cmake -S "$source" -B "$tree" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix" "$@"
}

# zlib's CMake always builds a DLL too, from a resource file that Debian's source leaves out:
# build the static library alone and install it by hand, under the name every finder tries
# first (-lz).
install_zlib() {
  logged cmake --build "$tree" -j "$jobs" --target zlibstatic
  mkdir -p "$prefix/lib" "$prefix/include"
  cp "$tree/libzlibstatic.a" "$prefix/lib/libz.a"
  cp "$source/zlib.h" "$tree/zconf.h" "$prefix/include/"
  write_zlib_pc
}

# FreeType's pkg-config file requires "zlib", so pkg-config must know it: its description, by
# hand like the rest of zlib's installation.
write_zlib_pc() {
  local version
  version=$(sed -n 's/^#define ZLIB_VERSION "\(.*\)"/\1/p' "$prefix/include/zlib.h")
  mkdir -p "$prefix/lib/pkgconfig"
  cat >"$prefix/lib/pkgconfig/zlib.pc" <<EOF
prefix=$prefix
libdir=\${prefix}/lib
includedir=\${prefix}/include

Name: zlib
Description: zlib compression library
Version: $version
Libs: -L\${libdir} -lz
Cflags: -I\${includedir}
EOF
}

# An Autotools package (FriBidi has no CMake build) configured for the MinGW-w64 host, built in a
# folder of its own and installed into the prefix with its pkg-config description.
install_autotools() {
  rm -rf "$tree" && mkdir -p "$tree"
  (cd "$tree" && logged "$source/configure" --host=x86_64-w64-mingw32 --prefix="$prefix" "$@" &&
    logged make -j "$jobs" && logged make install)
}

for recipe in "${pending[@]}"; do
  IFS='|' read -r name origin options <<<"$recipe"
  started=$SECONDS
  case $origin in
    deb:*) source=$(fetch_debian_source "${origin#deb:}") ;;
    dir:*) source=${origin#dir:} ;;
  esac
  tree=$work/build/$name
  log=$tree.log
  : >"$log"
  if [[ $options == configure:* ]]; then
    read -ra option_words <<<"${options#configure:}"
    install_autotools "${option_words[@]}"
  else
    read -ra option_words <<<"$options"
    configure "$source" "${option_words[@]}"
  fi
  if [[ $options == configure:* ]]; then
    :
  elif [ "$name" = zlib ]; then
    install_zlib
  else
    logged cmake --build "$tree" -j "$jobs"
    logged cmake --install "$tree"
  fi
  echo "$recipe" >"$(stamp_of "$name")"
  echo "built $name in $((SECONDS - started)) s" >&2
done
