#!/usr/bin/env bash
# Makes the Debian package from a built tree and checks it as a player's machine would take it:
# its name and contents, the dependencies the package tools found, lintian (no errors, and no
# warnings but the ones docs/DESIGN.md explains), then the package unpacked into a temporary
# root with dpkg -x plays the built-in demo headless with the content installed there.
# Usage: check-deb.sh BUILD_DIR VERSION   (or with a .deb made already: check-deb.sh FILE.deb VERSION)
set -euo pipefail
build=$1
version=$2

for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is missing: run scripts/install-deps.sh test"
    exit 1
  fi
done

work=$(mktemp -d "${TMPDIR:-/tmp}/yumbelle-deb-XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() {
  echo "package: $*"
  exit 1
}

arch=$(dpkg --print-architecture)
name=yumbelle_${version}_${arch}.deb
if [ -f "$build" ]; then
  deb=$build
else
  cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
    { cat "$work/cpack.log"; fail "cpack failed"; }
  deb=$work/out/$name
  [ -f "$deb" ] || fail "cpack made $(ls "$work/out"), not $name"
fi
echo "$(basename "$deb"): $(du -k "$deb" | cut -f1) KiB"

# What a player gets.
dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\./|/|' >"$work/files"
for path in /usr/games/yumbelle /usr/share/yumbelle/content/images/ui/android_loading.png \
  /usr/share/yumbelle/demo.script \
  /usr/share/applications/yumbelle.desktop /usr/share/icons/hicolor/256x256/apps/yumbelle.png \
  /usr/share/metainfo/org.yumbelle.Yumbelle.metainfo.xml /usr/share/man/man6/yumbelle.6.gz \
  /usr/share/doc/yumbelle/copyright /usr/share/doc/yumbelle/changelog.gz; do
  grep -qx "$path" "$work/files" || fail "no $path in the package"
done

# Dependencies: the linked libraries' from dpkg-shlibdeps, the opened ones' from their shlibs.
depends=$(dpkg-deb -f "$deb" Depends)
echo "Depends: $depends"
for package in libc6 libegl1 libpng16-16 libsdl2-2.0-0 libsdl2-mixer-2.0-0; do
  [[ ", $depends," == *", $package "* || ", $depends," == *", $package,"* ]] ||
    fail "Depends has no $package"
done

# Lintian: errors fail; so does a warning docs/DESIGN.md does not explain.
explained=(
  # The game reads its font under the name its content names, FrankfurterMediumStd.otf; the
  # font is a TrueType one (DejaVu Sans Bold).
  truetype-font-wrong-filename
)
lintian --tag-display-limit 0 "$deb" >"$work/lintian" 2>&1 || true
cat "$work/lintian"
grep -q '^E: ' "$work/lintian" && fail "lintian reports errors"
while read -r tag; do
  [[ " ${explained[*]} " == *" $tag "* ]] || fail "lintian warning $tag is not explained"
done < <(sed -n 's/^W: [^ ]* \([a-z0-9-]*\).*/\1/p' "$work/lintian" | sort -u)

# Installed into a root of its own, the program plays the demo with the content it brought.
root=$work/root
dpkg -x "$deb" "$root"
"$root/usr/games/yumbelle" --version | grep -qx "yumbelle $version" || fail "--version"
# The demo's shape at a sixteenth of its pixels: the same taps, quicker pictures.
TMPDIR=$work "$root/usr/games/yumbelle" --headless --size 240x160 >"$work/demo.out" 2>"$work/demo.err" ||
  { cat "$work/demo.out" "$work/demo.err"; fail "the installed program's demo failed"; }
folder=$(sed -n 's/^demo screenshots in \([^,]*\).*/\1/p' "$work/demo.out")
[ -d "$folder" ] || fail "the demo did not say where its screenshots are: $(cat "$work/demo.out")"
grep -q "content: $root/usr/share/yumbelle/content$" "$folder/writable/yumbelle.log" ||
  fail "the demo did not read the installed content: $(grep 'content:' "$folder/writable/yumbelle.log")"
shots=$(find "$folder" -maxdepth 1 -name '*.png' | wc -l)
[ "$shots" -ge 20 ] || fail "the installed program's demo saved $shots screenshots"
echo "package in order: $(wc -l <"$work/files") entries; the installed demo saved $shots screenshots"
