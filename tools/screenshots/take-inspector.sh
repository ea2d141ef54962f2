#!/bin/sh
# Takes the inspector's screenshots of docs/screenshots/ with no display (SDL's offscreen driver): the
# inspector open on a battle (scene tree, a gunner's fields, the frame's statistics), a computer
# fighter's movement speed set to 0 live beside the same moment unedited (it stays where it came
# in while its group walks on), and the statistics line alone. Run from the repository root after
# `make build`:
#   tools/screenshots/take-inspector.sh [out-folder]        (default docs/screenshots)
set -eu
out=${1:-docs/screenshots}
here=$(dirname "$0")
game=${QUORVEL:-build/app/quorvel}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/battle"
python3 - "$work/battle/prefs.sqlite" LEVEL=8 HASLOSTONCE=1 UPGRADE_COMPLETED=1 FIGHTER=6 GUNNER=9 WALL=10 <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
db.executemany("INSERT OR REPLACE INTO prefs VALUES(?, ?)", [a.split("=", 1) for a in sys.argv[2:]])
db.commit()
PY
# shot FILE AT [GAME ARGUMENTS...]: one picture of the 1280x960 window, from a copy of the folder.
shot() {
  file=$1 at=$2
  shift 2
  data="$work/run-$(basename "$file" .png)"
  cp -r "$work/battle" "$data"
  SDL_VIDEODRIVER=offscreen "$game" --window 1280x960 --data-dir "$data" --input-script "$here/battle-720x960.txt" \
    --screenshot "$out/$file" --at "$at" "$@" >/dev/null
  echo "$out/$file"
}
shot inspector-battle.png 19 --inspector --inspect-select PlayerGunner &
shot inspector-speed-unedited.png 10 --inspector --inspect-select EnemyFighter &
wait
shot inspector-speed-edited.png 10 --inspector --inspect-select EnemyFighter --inspect-set NavMeshAgent.speed=0 &
shot stats-line.png 19 --stats &
wait
