#!/usr/bin/env bash
# Builds the Debian package with scripts/package.sh, checks what it holds,
# runs the programs from the unpacked package, and has lintian look at it:
# an error fails the test, warnings are printed.
#
#   package_test.sh SOURCE_DIR PACKAGE_BUILD_DIR VERSION BUILT_RENDERER
set -uo pipefail
source_dir=$1
export LINPERSP_PACKAGE_BUILD=$2
version=$3
built_render=$4

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

deb=$("$source_dir/scripts/package.sh" "$scratch/out" | tail -n 1) || {
    echo "FAIL: scripts/package.sh failed"
    exit 1
}
arch=$(dpkg --print-architecture)
[[ $deb == "$scratch/out/linpersp_${version}_$arch.deb" ]] || fail "the package is $deb"
echo "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"

# The control fields; the dependencies are those of the binaries.
info=$(dpkg-deb -I "$deb")
for field in "Package: linpersp" "Version: $version" "Architecture: $arch" \
    "Maintainer: linpersp developers <" "Section: math"; do
    grep -q "^ $field" <<<"$info" || fail "no '$field' in the control fields"
done
depends=$(sed -n 's/^ Depends: //p' <<<"$info")
for library in libc6 libstdc++6 libpng16-16 libgif7 libfreetype6 libqt6widgets6 qt6-qpa-plugins fonts-dejavu-core; do
    [[ "$depends," == *"$library"[\ ,]* ]] || fail "Depends lacks $library: $depends"
done

# Every file a desktop and a shell need, in its place.
contents=$(dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||')
expected=(
    usr/bin/linpersp
    usr/bin/linpersp-render
    usr/share/applications/linpersp.desktop
    usr/share/icons/hicolor/scalable/apps/linpersp.svg
    usr/share/mime/packages/linpersp-surface.xml
    usr/share/metainfo/linpersp.metainfo.xml
    usr/share/man/man1/linpersp.1.gz
    usr/share/man/man1/linpersp-render.1.gz
    usr/share/bash-completion/completions/linpersp-render
    usr/share/doc/linpersp/copyright
    usr/share/doc/linpersp/changelog.gz
)
examples=()
for example in "$source_dir"/examples/*.lps; do
    [[ -e $example ]] || continue
    examples+=("$(basename "$example")")
    expected+=("usr/share/linpersp/examples/$(basename "$example")")
done
for path in "${expected[@]}"; do
    grep -qx "$path" <<<"$contents" || fail "the package lacks $path"
done
# Nothing of the build's own: no tests, benchmarks, libraries or headers.
stray=$(grep -v -e '/$' -e '^usr/bin/linpersp' -e '^usr/share/' <<<"$contents")
[[ -z $stray ]] || fail "the package holds $stray"

root=$scratch/root
dpkg-deb -x "$deb" "$root"
for program in linpersp linpersp-render; do
    file "$root/usr/bin/$program" | grep -q ', stripped' || fail "$program is not stripped"
    out=$(env -i "$root/usr/bin/$program" --version 2>&1)
    [[ $out == "$program $version" ]] || fail "$program --version says '$out'"
done

# The packaged renderer draws the very picture the build tree's draws.
status=0
"$root/usr/bin/linpersp-render" -o "$scratch/packaged.ppm" || status=$?
[[ $status -eq 0 ]] || fail "the packaged linpersp-render ended with status $status"
"$built_render" -o "$scratch/built.ppm"
cmp -s "$scratch/packaged.ppm" "$scratch/built.ppm" ||
    fail "the packaged and the built renderer draw different pictures"
for example in "${examples[@]}"; do
    status=0
    "$root/usr/bin/linpersp-render" "$root/usr/share/linpersp/examples/$example" \
        -o "$scratch/example.png" 2>"$scratch/example.err" || status=$?
    [[ $status -eq 0 ]] ||
        fail "example $example: status $status: $(cat "$scratch/example.err")"
done

# lintian: errors fail, everything else is shown.
tags=$(lintian -I --tag-display-limit 0 "$deb" 2>&1 | grep -v 'running with root privileges')
echo "lintian: ${tags:-no remarks}"
grep -q '^E: ' <<<"$tags" && fail "lintian reports errors"
exit "$failed"
