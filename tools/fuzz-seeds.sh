#!/usr/bin/env bash
# Refreshes the fuzz seed corpus (fuzz/corpus/<harness>/) from the real assets, and the preference
# seeds from databases the game itself writes (quorvel save-stress). Hand-written seeds beside them
# (hud.json, unit.json, nested.json, material.json, stereo-8bit.wav, taps.txt) are left as they are.
# Usage: tools/fuzz-seeds.sh [BUILD_DIR]   (default build; needs its app/quorvel)
set -euo pipefail
cd "$(dirname "$0")/.."
quorvel=${1:-build}/app/quorvel
[ -x "$quorvel" ] || { echo "quorvel fuzz-seeds: build $quorvel first" >&2; exit 2; }
corpus=fuzz/corpus
mkdir -p "$corpus"/{settings,scene,template,asset,model,clip,prefs,sound}

cp assets/layers.json assets/build.json "$corpus/settings/"
cp assets/scenes/*.json "$corpus/scene/"
for f in assets/models/*.json; do
  if grep -q '"tracks"' "$f"; then cp "$f" "$corpus/clip/"; else cp "$f" "$corpus/model/"; fi
done
(cd assets/Resources && find . -name '*.json') | while read -r f; do
  cp "assets/Resources/$f" "$corpus/asset/$(echo "${f#./}" | tr / _)"
done

# The two smallest sounds; the 8-bit stereo seed beside them is hand-made.
cp assets/sounds/button_click.wav assets/sounds/card_tap.wav "$corpus/sound/"

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for saves in 2 300; do
  "$quorvel" save-stress --data-dir "$scratch/$saves" --saves "$saves" > /dev/null
  cp "$scratch/$saves/prefs.sqlite" "$corpus/prefs/saved-$saves.sqlite"
done
echo "quorvel fuzz-seeds: $(find "$corpus" -type f | wc -l) seeds in $corpus"
