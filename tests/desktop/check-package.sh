#!/usr/bin/env bash
# Builds the Debian package of a build folder into a temporary folder and
# checks what it holds: programs, shipped libraries, desktop entry, metainfo,
# icons, notices and the runtime packages it depends on. The installed program
# is then started from the unpacked tree as a user would start it: it must
# find its data under the prefix and copy the shipped library into the user's
# data folder.
#
#   check-package.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

# The build is done; cpack installs and packs.
if ! cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1; then
  cat "$work/cpack.log" >&2
  fail "cpack failed"
fi
debs=("$work"/out/*.deb)
[[ ${#debs[@]} -eq 1 && -f ${debs[0]} ]] || fail "expected one package in $work/out"
deb=${debs[0]}
echo "package: $(basename "$deb") ($(stat -c %s "$deb") bytes)"

# Control fields.
[[ $(dpkg-deb -f "$deb" Package) == zilumo ]] || fail "package name"
[[ $(dpkg-deb -f "$deb" Version) == 1.0.66 ]] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for p in libqt6core6 libqt6gui6 libqt6widgets6 libqt6multimedia6 qt6-qpa-plugins qt6-translations-l10n libsqlcipher0 \
         libespeak-ng1 espeak-ng-data libsoxr0 fonts-arphic-gkai00mp fonts-arphic-gbsn00lp fonts-noto-cjk fonts-sil-andika; do
  [[ ", $depends," == *", $p"[\ ,]* ]] || fail "Depends lacks $p: $depends"
done

# Files.
listing=$(dpkg-deb -c "$deb")
id=org.zilumo.Zilumo
for f in usr/bin/zilumo usr/bin/zilumo-mklib \
         usr/share/zilumo/libraries/default/CnWord.mdb usr/share/zilumo/libraries/default/CnWord.key \
         usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml \
         usr/share/icons/hicolor/scalable/apps/$id.svg \
         usr/share/doc/zilumo/README.md usr/share/doc/zilumo/data/LICENSES.md; do
  grep -q " \./$f\$" <<<"$listing" || fail "package lacks /$f"
done
grep -q -- "-rw-r--r-- .* \./usr/share/zilumo/libraries/default/CnWord.key\$" <<<"$listing" \
  || fail "the shipped key file is not readable by every user"
if grep -E '\.part$|/build/|CMakeFiles' <<<"$listing"; then fail "package holds build leftovers"; fi

root=$work/root
dpkg-deb -x "$deb" "$root"

# The program's start does not load the voice layer's libraries: the voice
# module does, after the first card.
needed=$(readelf -d "$root/usr/bin/zilumo" | grep NEEDED)
if grep -E 'espeak|Multimedia|soxr' <<<"$needed"; then fail "the program links the voice layer's libraries"; fi
module=$(find "$root/usr/lib" -path '*/zilumo/libzilumo-voice.so' | head -n 1)
[[ -n $module ]] || fail "package lacks the voice module (lib/zilumo/libzilumo-voice.so)"
readelf -d "$module" | grep -q 'libespeak-ng' || fail "the voice module lacks the engine"

# Desktop entry and metainfo.
desktop=$root/usr/share/applications/$id.desktop
desktop-file-validate "$desktop" || fail "desktop entry does not validate"
grep -qx 'Name=Zilumo' "$desktop" || fail "desktop entry Name"
grep -q '^Name\[zh_CN\]=' "$desktop" || fail "desktop entry Name[zh_CN]"
grep -q '^Categories=Education;' "$desktop" || fail "desktop entry Categories"
grep -qx "Icon=$id" "$desktop" || fail "desktop entry Icon"
grep -q '^Exec=zilumo' "$desktop" || fail "desktop entry Exec"
metainfo=$root/usr/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "metainfo does not validate"
grep -q '<release version="1.0.66"' "$metainfo" || fail "metainfo lacks the release 1.0.66"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" || fail "metainfo launchable"
grep -q '<screenshot type="default">' "$metainfo" || fail "metainfo screenshots"

# Icons: a PNG of the right size in every hicolor size.
for size in 16 22 24 32 48 64 128 256 512; do
  png=$root/usr/share/icons/hicolor/${size}x${size}/apps/$id.png
  [[ -f $png ]] || fail "no ${size}x${size} icon"
  [[ $(head -c 8 "$png" | od -An -tx1 | tr -d ' \n') == 89504e470d0a1a0a ]] || fail "$png is not a PNG"
  width=$((16#$(od -An -tx1 -j16 -N4 "$png" | tr -d ' \n')))
  height=$((16#$(od -An -tx1 -j20 -N4 "$png" | tr -d ' \n')))
  [[ $width == "$size" && $height == "$size" ]] || fail "$png is ${width}x${height}"
done

# The installed program answers on the command line without a display...
version=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$root/usr/bin/zilumo" --version)
[[ $version == "Zilumo 1.0.66" ]] || fail "zilumo --version printed '$version'"

# ...and, started, keeps its data in the user's data folder with the shipped
# library copied there, loads its voice module after the first card, and
# leaves the installed tree untouched.
before=$(cd "$root" && find . -type f -printf '%p %s %T@\n' | sort)
export XDG_DATA_HOME=$work/data HOME=$work/home QT_QPA_PLATFORM=offscreen
mkdir -p "$HOME"
QT_LOGGING_RULES="zilumo.start.debug=true" "$root/usr/bin/zilumo" >"$work/run.log" 2>&1 &
pid=$!
user=$XDG_DATA_HOME/Zilumo
for _ in $(seq 1 600); do
  [[ -f $user/CnWord.mdb ]] && grep -q 'voice ready' "$work/run.log" && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
sleep 1
running=yes
kill -0 "$pid" 2>/dev/null || running=no
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
[[ $running == yes ]] || { cat "$work/run.log" >&2; fail "the installed program ended by itself"; }
grep -q 'voice module loaded' "$work/run.log" || { cat "$work/run.log" >&2; fail "the installed program did not load its voice module"; }
cmp -s "$user/CnWord.mdb" "$root/usr/share/zilumo/libraries/default/CnWord.mdb" \
  || fail "the shipped library was not copied into $user"
cmp -s "$user/CnWord.key" "$root/usr/share/zilumo/libraries/default/CnWord.key" \
  || fail "the shipped key file was not copied into $user"
[[ ! -e $user/datelog.txt ]] || { cat "$user/datelog.txt" >&2; fail "the installed program logged a failure"; }
after=$(cd "$root" && find . -type f -printf '%p %s %T@\n' | sort)
[[ $before == "$after" ]] || fail "the installed program wrote into its installation"
echo "package checked"
