#!/usr/bin/env bash
# Builds the Debian package with CPack, checks its control data and its contents, then unpacks
# it into a scratch root and checks there that the help button finds the installed guide (and
# reports it missing once it is removed) and that the pictures are found and decode.
# Nothing is installed on the machine.
# With the window, the unpacked program is started on a grid under Xvfb and must show it.
# Usage: deb-test.sh BUILD_DIR PROBE APP_ID WITH_WINDOW(0|1)
set -euo pipefail
build=$1 probe=$2 id=$3 window=$4
for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-architecture file objdump; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail=0
bad() { echo "FAIL: $*"; fail=1; }

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$tmp/out" >"$tmp/cpack.log" 2>&1 ||
  { cat "$tmp/cpack.log"; echo "FAIL: cpack"; exit 1; }
debs=("$tmp"/out/tavelo_*.deb)
[[ ${#debs[@]} == 1 && -f ${debs[0]} ]] || { ls -R "$tmp/out"; echo "FAIL: no single .deb"; exit 1; }
deb=${debs[0]}
echo "built $(basename "$deb")"

# Control data.
info=$(dpkg-deb -I "$deb")
field() { dpkg-deb -f "$deb" "$1"; }
[[ $(field Package) == tavelo ]] || bad "Package: $(field Package)"
[[ -n $(field Version) ]] || bad "no Version"
[[ $(field Architecture) == $(dpkg --print-architecture) ]] || bad "Architecture: $(field Architecture)"
[[ $(field Section) == games ]] || bad "Section: $(field Section)"
[[ -n $(field Maintainer) && -n $(field Description) ]] || bad "Maintainer or Description missing"
depends=$(field Depends)
echo "Depends: $depends"
needed=(libc6 xdg-utils fonts-dejavu-core fonts-liberation)
((window)) && needed+=(libqt6widgets6 qt6-qpa-plugins qt6-translations-l10n)
# The package names alone, one a line ("libc6 (>= 2.34)" gives libc6; "a | b" gives both).
names=$(tr ',|' '\n\n' <<<"$depends" | sed -E 's/\(.*\)//; s/^ +//; s/ +$//')
for d in "${needed[@]}"; do
  grep -qxF "$d" <<<"$names" || bad "Depends lacks $d"
done
for script in preinst postinst prerm postrm config; do
  grep -qE "^ +[0-9]+ bytes, +[0-9]+ lines +\*? *$script\b" <<<"$info" && bad "maintainer script $script"
done

# Contents: the programs, the data, the desktop files, under /usr only.
dpkg-deb -c "$deb" | awk '{ $1=$2=$3=$4=$5=""; sub(/^ +/, ""); print }' >"$tmp/contents"
want=("./usr/bin/tavelo-cli" ./usr/bin/tavelo-cli-download "./usr/share/tavelo/Mode d'emploi.html" "./usr/share/tavelo/Don.htm"
      ./usr/share/tavelo/pictures/Image3.jpg ./usr/share/tavelo/grilles/exemple.tvl16
      "./usr/share/applications/$id.desktop" "./usr/share/metainfo/$id.metainfo.xml"
      ./usr/share/mime/packages/tavelo.xml ./usr/share/icons/hicolor/48x48/apps/tavelo.png
      ./usr/share/icons/hicolor/scalable/apps/tavelo.svg)
((window)) && want+=(./usr/bin/tavelo)
for f in "${want[@]}"; do
  grep -qxF "$f" "$tmp/contents" || bad "the package lacks $f"
done
grep -vE '^\./(usr/)?$|^\./usr/' "$tmp/contents" && bad "files outside /usr"
grep -E '^\./usr/local' "$tmp/contents" && bad "files in /usr/local"
grep -E '/tests?/|_tests$|\.a$|\.h$' "$tmp/contents" && bad "build or test files in the package"

# Unpacked: every library the programs load comes from a package named in Depends.
root=$tmp/root
dpkg-deb -x "$deb" "$root"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for program in "$root"/usr/bin/*; do
  while read -r soname; do
    # The library of this architecture (not, say, the 32-bit copy of a multilib package).
    owner=$(dpkg -S "*/$multiarch/$soname" 2>/dev/null | head -1 | cut -d: -f1)
    [[ -n $owner ]] || { bad "$(basename "$program") needs $soname, which no package provides"; continue; }
    grep -qxF "$owner" <<<"$names" || bad "$(basename "$program") needs $soname from $owner, not in Depends"
  done < <(objdump -p "$program" | awk '$1 == "NEEDED" { print $2 }')
done

# The help logic, run from the unpacked bin/, finds the unpacked guide.
cp "$probe" "$root/usr/bin/tavelo-help-probe"
out=$("$root/usr/bin/tavelo-help-probe")
echo "$out"
grep -qxF "opened $root/usr/share/tavelo/Mode d'emploi.html" <<<"$out" ||
  bad "the guide was not opened from the unpacked data folder"
for pic in Image2.jpg:74x50 Image3.jpg:249x337 SiteLogo.jpg:193x43; do
  grep -qxF "picture ${pic%%:*} ${pic#*:} $root/usr/share/tavelo/pictures/${pic%%:*}" <<<"$out" ||
    bad "picture ${pic%%:*} not found or not ${pic#*:} in the unpacked tree"
done
rm "$root/usr/share/tavelo/Mode d'emploi.html"
out=$("$root/usr/bin/tavelo-help-probe")
if grep -q '^opened /usr' <<<"$out"; then
  echo "note: a guide installed on this machine was found instead; not checked"
else
  grep -qxF "message  Le fichier d'aide est introuvable dans le répertoire d'installation" <<<"$out" ||
    bad "removed guide: $out"
  grep -q '^opened' <<<"$out" && bad "removed guide: something was opened"
fi

# The unpacked window opens a grid given on its command line, as a double-click does.
if ((window)); then
  set +e
  bash "$(dirname "$0")/window-shows-grid.sh" "$root/usr/bin/tavelo" \
    "$root/usr/share/tavelo/grilles/exemple.tvl16"
  status=$?
  set -e
  case $status in
    0) ;;
    77) echo "note: no X server tools; the unpacked window was not started" ;;
    *) bad "the unpacked window does not show the grid it was given" ;;
  esac
fi
exit $fail
