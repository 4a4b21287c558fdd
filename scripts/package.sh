#!/usr/bin/env bash
# Installs into a scratch prefix and checks the layout, validates the desktop entry, the AppStream
# data and the systemd unit, builds the two Debian packages, runs lintian on them (errors fail),
# unpacks both into a scratch root and runs them from there: the client prints its version, the
# server answers a call. Uses the build of preset "default" (scripts/test.sh builds it).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
cmake --preset default >/dev/null
cmake --build --preset default

build=build/default
scratch=$(mktemp -d "${TMPDIR:-/tmp}/morvex-package.XXXXXX")
trap 'rm -rf "$scratch"' EXIT
failures=0
check() { # check DESCRIPTION COMMAND...
  local what=$1; shift
  if "$@" >"$scratch/out" 2>&1; then
    echo "ok   $what"
  else
    echo "FAIL $what"; sed 's/^/     /' "$scratch/out"; failures=$((failures + 1))
  fi
}

# 1. cmake --install into a scratch prefix lays out every file.
prefix=$scratch/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null
id=org.morvex.Morvex
expected=(
  bin/morvex bin/morvex-server lib/morvex/morvex_webengine.so
  share/applications/$id.desktop share/metainfo/$id.metainfo.xml
  share/icons/hicolor/scalable/apps/$id.svg
  share/man/man1/morvex.1.gz share/man/man1/morvex-server.1.gz
  lib/systemd/system/morvex-server.service
  share/doc/morvex/copyright share/doc/morvex-server/copyright
)
for size in 16 24 32 48 64 128 256; do expected+=("share/icons/hicolor/${size}x${size}/apps/$id.png"); done
missing=()
for f in "${expected[@]}"; do [ -e "$prefix/$f" ] || missing+=("$f"); done
check "install layout (${#expected[@]} files)" test ${#missing[@]} -eq 0
[ ${#missing[@]} -eq 0 ] || printf '     missing: %s\n' "${missing[@]}"

# 2. The validators.
check "desktop-file-validate" desktop-file-validate "$prefix/share/applications/$id.desktop"
check "appstreamcli validate" appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml"
check "man pages render" sh -c "man -l '$prefix/share/man/man1/morvex-server.1.gz' >/dev/null && man -l '$prefix/share/man/man1/morvex.1.gz' >/dev/null"
# The installed unit names the program under the scratch prefix, so it is verified as installed.
unit=$prefix/lib/systemd/system/morvex-server.service
check "systemd-analyze verify" sh -c "out=\$(systemd-analyze verify --man=no '$unit' 2>&1); echo \"\$out\"; [ -z \"\$out\" ]"

# 3. The packages, lintian, and both programs run from an unpacked root.
rm -rf "$build/packages"
(cd "$build" && cpack -G DEB -B "$PWD/packages" >"$scratch/cpack.log" 2>&1) || { cat "$scratch/cpack.log"; exit 1; }
packages=("$build"/packages/*.deb)
for deb in "${packages[@]}"; do
  check "lintian $(basename "$deb")" lintian --fail-on error "$deb"
  sed 's/^/     /' "$scratch/out"
  echo "     Depends: $(dpkg-deb -f "$deb" Depends)"
done
root=$scratch/root
for deb in "${packages[@]}"; do dpkg-deb -x "$deb" "$root"; done
version=$(sed -n 's/^project(morvex VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
check "client from the package prints its version" \
  sh -c "[ \"\$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM '$root/usr/bin/morvex' --version)\" = 'morvex $version' ]"
check "server from the package answers a call" \
  env MORVEX_SERVER_BINARY="$root/usr/bin/morvex-server" \
  "$build/tests/server/remote/server_remote_tests" --gtest_filter='ServerExecutable.ServesUntilSigterm*'

if [ "$failures" -ne 0 ]; then
  echo "$failures check(s) failed"; exit 1
fi
echo "packages: ${packages[*]}"
