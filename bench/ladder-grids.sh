#!/usr/bin/env bash
# Grids for the second ladder, judged as a player reads them: for every rung that
# "generate --needs" takes (the uniqueness patterns are not) and each seed, the grid made and
# the CPU time it took, then "tavelo-cli explain --json" on it: the explanation must finish the
# grid, use the technique, and hold no step heavier than the technique's heaviest. A search
# that gives up (status 1, within --tries) is counted as such. Then "generate --rating" for a
# few ratings, judged by the rating explain gives. One line per run, a Markdown table of the
# techniques at the end.
#   bench/ladder-grids.sh [BUILD_DIR]     (a Release build; BUILD_DIR: build)
#   SEEDS="1 2 3"  TRIES=N (default: the program's)  TECHNIQUES="x-wing xy-chain …"
#   RATINGS="1.1 4.5 8.0 9.9 11.3" (none: RATINGS="")
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
cli=${1:-$root/build}/cli/tavelo-cli
seeds=${SEEDS:-1 2 3}
tries=${TRIES:+--tries $TRIES}
ratings=${RATINGS-1.1 4.5 8.0 9.9 11.3}
page="$root/docs/Cote des grilles.html"
[[ -x $cli ]] || { echo "no $cli" >&2; exit 2; }

# Every rung generate takes, as its refusal of an unknown one lists them.
all=$("$cli" generate --needs '?' 2>&1 | sed -n 's/.*échelle avancée : \(.*\))$/\1/p' | tr -d , || true)
techniques=${TECHNIQUES:-$all}

# The name explain gives a technique, from the page of the scale (its table is checked against
# the program's by tests/solver/ExplainTest.cpp).
name_of() {
  sed -n "s|^<tr><td>\([^<]*\)</td><td><code>$1</code></td>.*|\1|p" "$page"
}

# CPU seconds (user + system) of a command, its status in $status; its output in $out.
run() {
  local times
  times=$(mktemp)
  status=0
  out=$( { /usr/bin/time -f "%U %S" -o "$times" "$@" 2>/dev/null; } ) || status=$?
  cpu=$(tail -n 1 "$times" | awk '{printf "%.2f", $1 + $2}')
  rm -f "$times"
}

# The steps of an explanation as "weight<TAB>technique" lines, weights in tenths.
steps_of() {
  grep -o '"technique":"[^"]*","weight":[0-9.]*' <<<"$1" |
    sed 's/"technique":"\([^"]*\)","weight":\([0-9]*\)\.\([0-9]\)/\2\3\t\1/'
}

summary=()
for t in $techniques; do
  name=$(name_of "$t")
  [[ -n $name ]] || { echo "$t: not on the page of the scale" >&2; exit 2; }
  made=0 gave_up=0 wrong=0 total=0 slowest=0 times=()
  for s in $seeds; do
    run "$cli" generate --needs "$t" --seed "$s" $tries
    total=$(awk -v a="$total" -v b="$cpu" 'BEGIN{printf "%.2f", a + b}')
    slowest=$(awk -v a="$slowest" -v b="$cpu" 'BEGIN{print (b > a) ? b : a}')
    times+=("$cpu")
    if ((status == 1)); then
      gave_up=$((gave_up + 1))
      echo "$t seed $s: none within the tries, ${cpu} s"
      continue
    elif ((status != 0)); then
      wrong=$((wrong + 1))
      echo "$t seed $s: status $status, ${cpu} s"
      continue
    fi
    explained=$("$cli" explain --json "$out")
    own=0 other=0
    while IFS=$'\t' read -r w tech; do
      w=$((10#$w))
      if [[ $tech == "$name" ]]; then ((w > own)) && own=$w; else ((w > other)) && other=$w; fi
    done < <(steps_of "$explained")
    rating=$(grep -o '"rating":[0-9.]*' <<<"$explained" | head -1 | cut -d: -f2)
    if [[ $explained == '{"finished":true'* ]] && ((own > 0 && other <= own)); then
      made=$((made + 1))
      echo "$t seed $s: made, rated $rating, ${cpu} s"
    else
      wrong=$((wrong + 1))
      echo "$t seed $s: WRONG, rated $rating (own $own, others up to $other), ${cpu} s"
    fi
  done
  summary+=("| \`$t\` | $made | $gave_up | $wrong | ${times[*]} | $slowest |")
done

for r in $ratings; do
  run "$cli" generate --rating "$r" --seed 1 $tries
  if ((status == 0)); then
    echo "rating $r seed 1: made, rated $("$cli" rate "$out" | cut -d' ' -f2), ${cpu} s"
  else
    echo "rating $r seed 1: status $status, ${cpu} s"
  fi
done

echo
echo "| technique | made and right | none within the tries | wrong | CPU s per seed ($seeds) | slowest |"
echo "|---|---|---|---|---|---|"
printf '%s\n' "${summary[@]}"
