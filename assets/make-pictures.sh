#!/usr/bin/env bash
# Draws Tavelo's pictures: the icon in the usual sizes (from tavelo.svg), the three pictures of
# the window (JPEG) and the glyphs of its speed buttons (PNG with transparency).
#
# The results are committed, so building Tavelo needs none of this. Run it again after changing
# a drawing:  bash assets/make-pictures.sh
# Needs ImageMagick's convert (Debian package imagemagick) and the DejaVu fonts
# (fonts-dejavu-core).
set -euo pipefail
cd "$(dirname "$0")"

CONVERT=${CONVERT:-convert}
# No dates or other metadata in the files, so that drawing again the same picture gives the
# same bytes.
PNG_OPTS=(-strip -define png:exclude-chunks=date,time)
JPEG_OPTS=(-strip -quality 90 -sampling-factor 2x2 -interlace none)

cream='#FFFBF0'
maroon='#800000'
yellow='#FFFF00'
aqua='#00FFFF'
red='#FF0000'

# ---------------------------------------------------------------------------------------------
# The icon, rendered from its SVG source. The small sizes leave out the thin lines between the
# cells, which would only blur the regions there.
for size in 16 32 48 64 128 256; do
  dir=icons/hicolor/${size}x${size}/apps
  mkdir -p "$dir"
  if ((size <= 32)); then
    sed '/<g id="cells"/,/<\/g>/d' tavelo.svg > /tmp/tavelo-icon-$$.svg
    src=/tmp/tavelo-icon-$$.svg
  else
    src=tavelo.svg
  fi
  "$CONVERT" -background none "$src" -filter Lanczos -resize "${size}x${size}" \
    "${PNG_OPTS[@]}" "PNG32:$dir/tavelo.png"
done
rm -f /tmp/tavelo-icon-$$.svg
mkdir -p icons/hicolor/scalable/apps
cp tavelo.svg icons/hicolor/scalable/apps/tavelo.svg

mkdir -p pictures
# The window's own icon, for when the desktop's icon theme does not hold it (the build tree).
cp icons/hicolor/256x256/apps/tavelo.png pictures/tavelo.png

# ---------------------------------------------------------------------------------------------
# Image3, the large picture of the left panel (249 x 337): a kite made of a board flying over
# maroon hills at sunset. The sky is a plasma fractal from a fixed seed, softened.
kite=()
for r in 0 1 2 3; do
  for c in 0 1 2 3; do
    fill=$cream
    [[ $r$c == 12 ]] && fill=$yellow
    [[ $r$c == 21 ]] && fill=$aqua
    x=$((c * 15 - 31)); y=$((r * 15 - 31))
    kite+=(-fill "$fill" -draw "translate 168,112 rotate 24 rectangle $x,$y $((x + 13)),$((y + 13))")
  done
done
"$CONVERT" -size 249x337 gradient:'#FFE3A8-#FF8F55' \
  \( -size 249x337 -seed 1606 plasma:'#FFE8C0-#FF9A60' -blur 0x5 \) \
  -compose softlight -composite \
  -fill '#FFF6D0' -draw "circle 64,214 64,170" \
  -fill '#FFE9A8' -draw "circle 64,214 64,180" \
  -fill '#A0302A' -draw "path 'M 0,250 C 40,228 90,236 130,252 C 170,266 210,236 249,240 L 249,337 L 0,337 Z'" \
  -fill '#7A1E1E' -draw "path 'M 0,290 C 60,262 120,300 170,284 C 205,272 230,280 249,286 L 249,337 L 0,337 Z'" \
  -fill "$maroon" -draw "translate 168,112 rotate 24 rectangle -33,-33 31,31" \
  "${kite[@]}" \
  -fill none -stroke '#5A2A0A' -strokewidth 1.5 -draw "path 'M 160,146 C 150,200 110,230 96,300'" \
  -stroke none -fill '#5A2A0A' \
  -draw "translate 150,190 rotate 30 polygon 0,-5 6,0 0,5 -6,0" \
  -draw "translate 128,228 rotate -20 polygon 0,-5 6,0 0,5 -6,0" \
  -draw "translate 108,262 rotate 25 polygon 0,-5 6,0 0,5 -6,0" \
  -font DejaVu-Serif-Bold -pointsize 34 -fill "$maroon" -annotate +19+51 'Tavelo' \
  -fill "$cream" -annotate +17+49 'Tavelo' \
  "${JPEG_OPTS[@]}" pictures/Image3.jpg

# ---------------------------------------------------------------------------------------------
# Image2, the thank-you picture of the solving tab (74 x 50): a heart and "Merci !".
"$CONVERT" -size 74x50 xc:"$cream" \
  -fill "$red" -draw "circle 30,13 30,6" -draw "circle 44,13 44,6" \
  -draw "polygon 23,15 51,15 37,30" \
  -fill '#FFB0B0' -draw "circle 28,11 28,9" \
  -font DejaVu-Sans-Bold -pointsize 12 -fill "$maroon" -gravity south -annotate +0+4 'Merci !' \
  -gravity northwest -fill none -stroke "$maroon" -draw "roundrectangle 0,0 73,49 5,5" \
  "${JPEG_OPTS[@]}" pictures/Image2.jpg

# ---------------------------------------------------------------------------------------------
# SiteLogo, the download tab's picture (193 x 43): a small board and "Grilles 16 × 16".
logo=()
for r in 0 1 2 3; do
  for c in 0 1 2 3; do
    fill=$cream
    (((r + c) % 3 == 0)) && fill='#FFE2B8'
    [[ $r$c == 11 ]] && fill=$yellow
    [[ $r$c == 23 ]] && fill=$aqua
    x=$((7 + c * 8)); y=$((6 + r * 8))
    logo+=(-fill "$fill" -draw "rectangle $x,$y $((x + 6)),$((y + 6))")
  done
done
"$CONVERT" -size 193x43 gradient:'#FFFBF0-#FFD7A8' \
  -fill "$maroon" -draw "rectangle 5,4 38,37" "${logo[@]}" \
  -font DejaVu-Sans-Bold -pointsize 16 -fill "$maroon" -annotate +46+20 'Grilles 16 × 16' \
  -font DejaVu-Sans -pointsize 11 -fill '#5A2A0A' -annotate +47+35 'en ligne, six niveaux' \
  -fill none -stroke "$maroon" -draw "rectangle 0,0 192,42" \
  "${JPEG_OPTS[@]}" pictures/SiteLogo.jpg

# ---------------------------------------------------------------------------------------------
# The speed buttons' glyphs, 24 x 24 on the top strip, 16 x 16 for the clock's button.
glyph() {  # glyph NAME SIZE DRAW-ARGUMENTS...
  local name=$1 size=$2
  shift 2
  "$CONVERT" -size "${size}x${size}" xc:none "$@" "${PNG_OPTS[@]}" "PNG32:pictures/$name.png"
}

# "Nouvelle grille": a blank sheet with a folded corner and a faint grid.
glyph nouvelle-grille 24 \
  -fill white -stroke '#404040' -draw "path 'M 4.5,1.5 L 15.5,1.5 L 20.5,6.5 L 20.5,22.5 L 4.5,22.5 Z'" \
  -fill '#D8D8D8' -draw "path 'M 15.5,1.5 L 15.5,6.5 L 20.5,6.5 Z'" \
  -stroke '#E0B080' -draw "line 7,11 18,11" -draw "line 7,15 18,15" -draw "line 7,19 18,19" \
  -draw "line 10,8 10,21" -draw "line 14,8 14,21" \
  -stroke none -fill '#FFB000' -draw "polygon 19,13 20.5,16.5 24,18 20.5,19.5 19,23 17.5,19.5 14,18 17.5,16.5"

# "Charger une grille": an open folder.
glyph ouvrir 24 \
  -fill '#C89020' -stroke '#6A4A10' -draw "path 'M 1.5,5.5 L 8.5,5.5 L 10.5,7.5 L 19.5,7.5 L 19.5,20.5 L 1.5,20.5 Z'" \
  -fill '#FFD050' -draw "path 'M 1.5,20.5 L 5.5,10.5 L 23.5,10.5 L 19.5,20.5 Z'"

# "Enregistrer l'état de la grille": a diskette.
glyph enregistrer 24 \
  -fill '#2050A0' -stroke '#102850' -draw "path 'M 2.5,2.5 L 18.5,2.5 L 21.5,5.5 L 21.5,21.5 L 2.5,21.5 Z'" \
  -stroke none -fill '#D0D8E0' -draw "rectangle 6,3 16,9" -fill '#2050A0' -draw "rectangle 13,4 15,8" \
  -fill white -draw "rectangle 5,13 19,21" \
  -stroke '#A0A0A0' -draw "line 7,16 17,16" -draw "line 7,18 17,18"

# "Mode d'emploi": a blue disc with a question mark.
glyph aide 24 \
  -fill '#2060C0' -stroke '#103070' -draw "circle 12,12 12,1.5" \
  -stroke none -fill white -font DejaVu-Sans-Bold -pointsize 17 -gravity center -annotate +0+1 '?'

# "Indice": a light bulb, 16 x 16 for the strip's small button.
glyph indice 16 \
  -fill '#FFE040' -stroke '#806000' -draw "circle 8,6.5 8,1.5" \
  -fill '#B0B0B0' -stroke '#505050' -draw "rectangle 5.5,11.5 10.5,14.5"

# The clock: start (a green triangle) and stop (a red square).
glyph chrono-depart 16 \
  -fill '#20A020' -stroke '#106010' -draw "polygon 4.5,2.5 13.5,8 4.5,13.5"
glyph chrono-arret 16 \
  -fill '#E02020' -stroke '#801010' -draw "rectangle 3.5,3.5 12.5,12.5"

# "Annuler" and "Rétablir": small arrows that turn back to the left, and forward to the right
# (14 x 14 on the buttons of 22 x 16).
undo_arrow=(-fill none -stroke '#2050A0' -strokewidth 2 -draw "path 'M 11.5,12.5 C 13.5,6 9.5,3.5 5,4.5'"
  -stroke '#102850' -strokewidth 1 -fill '#2050A0' -draw "polygon 0.5,4.5 6,0.5 6,8.5")
glyph annuler 14 "${undo_arrow[@]}"
glyph retablir 14 "${undo_arrow[@]}" -flop

echo "Pictures drawn in $(pwd)"
