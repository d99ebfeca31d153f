#!/usr/bin/env bash
# Installs the build into a scratch root (DESTDIR) and checks the desktop files there: every
# file in its place, the menu entry and the AppStream file accepted by their validators, the
# grid type known to the MIME database, the guide's pictures all installed.
# Usage: desktop-install-test.sh BUILD_DIR APP_ID
set -euo pipefail
build=$1 id=$2
for tool in desktop-file-validate appstreamcli update-mime-database; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing"; exit 77; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
root=$tmp/root
DESTDIR=$root cmake --install "$build" --prefix /usr >/dev/null
fail=0
bad() { echo "FAIL: $*"; fail=1; }

share=$root/usr/share
for f in "usr/bin/tavelo-cli" usr/bin/tavelo-cli-download \
         "usr/share/tavelo/Mode d'emploi.html" "usr/share/tavelo/Don.htm" \
         usr/share/tavelo/pictures/{Image2,Image3,SiteLogo}.jpg \
         usr/share/tavelo/pictures/{nouvelle-grille,ouvrir,enregistrer,aide,chrono-depart,chrono-arret,tavelo}.png \
         usr/share/tavelo/grilles/exemple.tvl16 \
         "usr/share/applications/$id.desktop" "usr/share/metainfo/$id.metainfo.xml" \
         usr/share/mime/packages/tavelo.xml usr/share/icons/hicolor/scalable/apps/tavelo.svg; do
  [[ -f $root/$f ]] || bad "missing $f"
done
for size in 16 32 48 64 128 256; do
  for f in apps/tavelo.png mimetypes/application-x-tavelo-grid.png; do
    png=$share/icons/hicolor/${size}x${size}/$f
    [[ -f $png ]] || { bad "missing icon $png"; continue; }
    # A PNG whose header gives the size of its folder.
    read -r w h < <(od -An -tu1 -j16 -N8 "$png" | awk '{print $3*256+$4, $7*256+$8}')
    [[ "$w $h" == "$size $size" ]] || bad "$png is ${w}x$h"
  done
done
[[ -z $(find "$root" -path "$root/usr" -prune -o -print | grep -v "^$root\$") ]] ||
  bad "files outside /usr"

desktop=$share/applications/$id.desktop
out=$(desktop-file-validate "$desktop" 2>&1) || bad "desktop-file-validate: $out"
[[ -z $out ]] || bad "desktop-file-validate says: $out"
grep -qx 'Exec=tavelo %f' "$desktop" || bad "Exec line"
grep -qx 'MimeType=application/x-tavelo-grid;' "$desktop" || bad "MimeType line"
grep -qx 'Icon=tavelo' "$desktop" || bad "Icon line"
grep -q '^Name\[fr\]=' "$desktop" && grep -q '^Comment\[fr\]=' "$desktop" || bad "French name"

appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" || bad "appstreamcli validate"
appstreamcli validate-tree --no-net "$root/usr" || bad "appstreamcli validate-tree"

# The grid type, as the desktop's MIME database will see it.
mkdir -p "$tmp/mime/packages"
cp "$share/mime/packages/tavelo.xml" "$tmp/mime/packages/"
update-mime-database "$tmp/mime" || bad "update-mime-database"
grep -qx 'application/x-tavelo-grid:\*\.tvl16' "$tmp/mime/globs" || bad "glob *.tvl16 not registered"
grep -qx 'application/x-tavelo-grid text/plain' "$tmp/mime/subclasses" || bad "not a kind of text"

# Every picture and page the guide points to is installed with it.
data=$share/tavelo
for page in "$data/Mode d'emploi.html" "$data/Don.htm"; do
  while read -r ref; do
    [[ $ref =~ ^(https?:|mailto:|#) ]] && continue
    [[ -f "$data/${ref%%#*}" ]] || bad "$(basename "$page") points to $ref, which is not installed"
  done < <(grep -oE '(src|href)="[^"]*"' "$page" | sed -E 's/^(src|href)="(.*)"$/\2/')
done

exit $fail
