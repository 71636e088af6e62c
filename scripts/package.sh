#!/usr/bin/env bash
# Builds the Debian package linpersp_VERSION_ARCH.deb into OUTDIR (default:
# the top of the source tree) and prints its name.
#
# The programs are built for release in build-package/ (or the directory
# named by $LINPERSP_PACKAGE_BUILD), with Debian's hardening flags and the
# prefix /usr, and packed by CPack; later runs rebuild only what changed.
#
#   scripts/package.sh
#   scripts/package.sh /tmp/out
#   apt install ./linpersp_0.2.0_amd64.deb
set -euo pipefail
out=$(realpath -m "${1:-$(dirname "$0")/..}")
cd "$(dirname "$0")/.."
build=${LINPERSP_PACKAGE_BUILD:-build-package}

for tool in cmake cpack dpkg-buildflags dpkg-shlibdeps fakeroot; do
    if ! command -v "$tool" >/dev/null; then
        echo "package.sh: $tool is missing: run scripts/setup.sh" >&2
        exit 1
    fi
done

# Debian's flags with all hardening, without -g (the binaries are stripped) and with the
# project's optimisation left to the build type.
flags() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1" |
        tr ' ' '\n' | grep -v -x -e '-g' -e '-O2' | paste -sd ' '
}
launcher=()
if command -v ccache >/dev/null; then launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache); fi
cmake -S . -B "$build" -G Ninja "${launcher[@]}" \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX=/usr \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" \
    -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)" \
    -DLINPERSP_GUI=ON -DLINPERSP_TESTS=OFF -DLINPERSP_BENCH=OFF >/dev/null
cmake --build "$build" -j"$(nproc)"

# CPack works in a scratch directory; only the package is kept.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Files of the package belong to root, whoever builds it.
fakeroot cpack --config "$build/CPackConfig.cmake" -B "$work" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log" >&2; exit 1; }
mkdir -p "$out"
for deb in "$work"/*.deb; do
    mv "$deb" "$out/"
    echo "$out/$(basename "$deb")"
done
