#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the tree as a distribution would: the
# desktop entry and the AppStream metainfo validate, the icon is there at every size, the content
# pack is in place without the icons, and the installed program tells its version.
# Usage: check-installed-tree.sh CMAKE BUILD_DIR VERSION [EMULATOR]
# EMULATOR runs a cross build's program (the build's CMAKE_CROSSCOMPILING_EMULATOR).
set -euo pipefail
cmake=$1
build=$2
version=$3
emulator=(${4:+"$4"})

for tool in desktop-file-validate appstreamcli; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: run scripts/install-deps.sh"
    exit 1
  fi
done

prefix=$(mktemp -d "${TMPDIR:-/tmp}/yumbelle-install-XXXXXX")
trap 'rm -rf "$prefix"' EXIT
"$cmake" --install "$build" --prefix "$prefix" >/dev/null

fail() {
  echo "installed tree: $*"
  exit 1
}

share=$prefix/share
desktop_file=$share/applications/yumbelle.desktop
metainfo=$share/metainfo/org.yumbelle.Yumbelle.metainfo.xml
desktop-file-validate "$desktop_file" || fail "desktop-file-validate rejects $desktop_file"
grep -qx 'Icon=yumbelle' "$desktop_file" || fail "$desktop_file has no Icon=yumbelle"
# --no-net: the screenshots' addresses are not fetched.
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli rejects $metainfo"

# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() {
  local bytes
  bytes=$(od -An -tx1 -j16 -N8 "$1" | tr -d ' \n')
  echo "$((16#${bytes:0:8}))x$((16#${bytes:8:8}))"
}
for n in 48 64 128 256; do
  icon=$share/icons/hicolor/${n}x${n}/apps/yumbelle.png
  [ -f "$icon" ] || fail "no $icon"
  [ "$(od -An -c -j1 -N3 "$icon" | tr -d ' ')" = "PNG" ] || fail "$icon is not a PNG"
  [ "$(png_size "$icon")" = "${n}x${n}" ] || fail "$icon is $(png_size "$icon"), not ${n}x${n}"
done

[ -f "$share/yumbelle/content/images/ui/android_loading.png" ] || fail "no content pack"
[ ! -e "$share/yumbelle/content/icons" ] || fail "the icons are installed into the content pack"
[ -f "$share/yumbelle/demo.script" ] || fail "no demo script"

said=$("${emulator[@]}" "$prefix/bin/yumbelle" --version) || fail "yumbelle --version failed"
[ "$said" = "yumbelle $version" ] || fail "yumbelle --version says '$said', not 'yumbelle $version'"
echo "installed tree in order: $(cd "$prefix" && find . -type f | wc -l) files"
