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
mkdir -p "$corpus"/{settings,scene,template,asset,controller,model,clip,prefs,sound}

# A seed's name is its path under assets/, with the slashes made underscores.
seed() { cp "assets/$1" "$corpus/$2/$(echo "$1" | tr / _)"; }

seed layers.json settings
seed build.json settings
(cd assets && find . -name '*.json' -not -path './models/*' | sed 's|^\./||' | sort) | while read -r f; do
  case "$(grep -o -m1 '"type": *"[A-Za-z]*"' "assets/$f" | head -1)" in
    *'"Scene"') seed "$f" scene ;;
    *'"Template"') seed "$f" template ;;
    *'"'*) seed "$f" asset ;;
  esac
done
for f in assets/models/*.json; do
  if grep -q '"tracks"' "$f"; then seed "${f#assets/}" clip; else seed "${f#assets/}" model; fi
done
(cd assets && find . -name '*.clip' | sed 's|^\./||') | while read -r f; do seed "$f" clip; done
(cd assets && find . -name '*.controller' | sed 's|^\./||') | while read -r f; do seed "$f" controller; done
# The two smallest sounds; the 8-bit stereo seed beside them is hand-made.
seed sounds/button_click.wav sound
seed sounds/button_refused.wav sound

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for saves in 2 300; do
  "$quorvel" save-stress --data-dir "$scratch/$saves" --saves "$saves" > /dev/null
  cp "$scratch/$saves/prefs.sqlite" "$corpus/prefs/saved-$saves.sqlite"
done
echo "quorvel fuzz-seeds: $(find "$corpus" -type f | wc -l) seeds in $corpus"
