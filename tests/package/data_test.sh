#!/usr/bin/env bash
# The desktop entry, the MIME type and the AppStream metainfo pass their
# validators without a remark, they and the changelog name the version being
# built, and a desktop that knows the MIME type tells
# surface files by their name and by their first line.
#
#   data_test.sh DATA_DIR VERSION
set -uo pipefail
data=$1
version=$2

failed=0
fail() {
    echo "FAIL: $*"
    failed=1
}

# The validator's hints count too: a clean entry has none.
out=$(desktop-file-validate "$data/linpersp.desktop" 2>&1) || fail "desktop-file-validate failed"
[[ -z $out ]] || fail "desktop-file-validate: $out"
grep -qx 'Exec=linpersp %f' "$data/linpersp.desktop" || fail "the desktop entry passes no file"
grep -qx 'MimeType=application/x-linpersp-surface;' "$data/linpersp.desktop" ||
    fail "the desktop entry names no surface MIME type"

out=$(appstreamcli validate --no-net --pedantic "$data/linpersp.metainfo.xml" 2>&1) ||
    fail "appstreamcli validate: $out"
# The newest release named in the metainfo is the version being built.
release=$(xmllint --xpath 'string(/component/releases/release[1]/@version)' \
    "$data/linpersp.metainfo.xml")
[[ $release == "$version" ]] || fail "the metainfo's newest release is '$release', not $version"
# So is the newest entry of the package's changelog.
entry=$(dpkg-parsechangelog -l "$data/debian/changelog" -S Version)
[[ $entry == "$version" ]] || fail "the changelog's newest entry is '$entry', not $version"

# A MIME database of its own, holding the system's types and this one.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/mime/packages"
cp "$data/linpersp-surface.xml" "$scratch/mime/packages/"
out=$(XDG_DATA_HOME="$scratch" update-mime-database "$scratch/mime" 2>&1) || fail "update-mime-database failed"
[[ -z $out ]] || fail "update-mime-database: $out"

mkdir "$scratch/files"
cd "$scratch/files" || exit 1
printf 'linpersp-surface 1\nfx=r\n' >torus.lps
printf 'linpersp-surface 1\nfx=r\n' >no-ending
printf 'fx=r\n' >bare.lps
printf 'linpersp-surfaces\n' >other
printf 'linpersp-surface 1\n' >'CAPITALS.LPS'
expect() {
    local file=$1 type=$2 got
    got=$(XDG_DATA_HOME="$scratch" XDG_DATA_DIRS=/usr/share gio info -a standard::content-type \
        "$file" | sed -n 's/^ *standard::content-type: //p')
    if [[ $got == "$type" ]]; then
        echo "ok: $file is $got"
    else
        fail "$file is '$got', not $type"
    fi
}
expect torus.lps application/x-linpersp-surface
expect no-ending application/x-linpersp-surface
expect bare.lps application/x-linpersp-surface
expect CAPITALS.LPS application/x-linpersp-surface
expect other text/plain
exit "$failed"
