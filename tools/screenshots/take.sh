#!/bin/sh
# Takes the screenshots of docs/screenshots/ that show the battle's framing, its screen shapes and the
# screens in five languages, and the developer panel, with no display (SDL's offscreen driver). Each shot starts from a data
# folder of its own, seeded with the stored level, unit levels and gold it needs, and is driven by an
# input script of this folder, at the full render quality a phone's GPU draws (the offscreen driver
# rasterises on the processor, where the game would pick the reduced one). Run from the repository
# root after `make build`:
#   tools/screenshots/take.sh [out-folder]        (default docs/screenshots)
set -eu
out=${1:-docs/screenshots}
here=$(dirname "$0")
game=${QUORVEL:-build/app/quorvel}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# seed NAME KEY=VALUE...: a data folder whose preferences hold the values.
seed() {
  name=$1
  shift
  mkdir -p "$work/$name"
  python3 - "$work/$name/prefs.sqlite" "$@" <<'EOF'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, value INTEGER NOT NULL)")
db.executemany("INSERT OR REPLACE INTO prefs VALUES(?, ?)", [a.split("=", 1) for a in sys.argv[2:]])
db.commit()
EOF
}

# shot FILE WINDOW AT SEED [SCRIPT] [GAME ARGUMENTS...]: one picture, from a copy of the seeded folder.
shot() {
  file=$1 window=$2 at=$3 from=$4 script=${5:-}
  shift 4
  [ $# -gt 0 ] && shift
  data="$work/run-$(basename "$file" .png)"
  cp -r "$work/$from" "$data"
  set -- --window "$window" --data-dir "$data" --screenshot "$out/$file" --at "$at" "$@"
  [ -n "$script" ] && set -- --input-script "$here/$script" "$@"
  SDL_VIDEODRIVER=offscreen QUORVEL_RENDER_QUALITY=${QUORVEL_RENDER_QUALITY:-full} "$game" "$@" >/dev/null
  echo "$out/$file"
}

seed battle LEVEL=8 HASLOSTONCE=1 UPGRADE_COMPLETED=1 FIGHTER=6 GUNNER=9 WALL=10
seed between LEVEL=4 HASLOSTONCE=1 UPGRADE_COMPLETED=1 Inventory_GOLD=250
seed win LEVEL=2 HASLOSTONCE=1 UPGRADE_COMPLETED=1 FIGHTER=15
seed first
# Gold for the wall's and the fighter's next level (10 and 40), not the gunner's (100).
seed upgrades LEVEL=2 HASLOSTONCE=1 UPGRADE_COMPLETED=1 Inventory_GOLD=45 FIGHTER=2 GUNNER=3

shot battle-540x960-ten-a-side.png 540x960 19 battle battle-540x960.txt &
shot battle-1080x2340.png 1080x2340 19 battle battle-1080x2340.txt &
shot battle-1536x2048.png 1536x2048 19 battle battle-1536x2048.txt &
shot battle-landscape-1280x720.png 1280x720 19 battle battle-1280x720.txt &
wait
for lang in ja ar th ru de; do
  shot "between-levels-$lang.png" 540x960 2.5 between "" --lang "$lang" &
done
wait
# The computer brings the bomb home unopposed in about 55 s; the fail screen is up by 70.
for lang in ja ar th ru de; do
  shot "fail-$lang.png" 540x960 70 between next.txt --lang "$lang" &
done
wait
# A new player's first minutes.
shot first-loss-between-levels.png 540x960 73 first first-loss.txt --lang en &
shot upgrade-cards-affordable-and-not.png 540x960 2.5 upgrades "" --lang en &
shot fail-screen.png 540x960 70 between next.txt --lang en &
shot settings-panel.png 540x960 3.2 between settings.txt --lang en &
shot paused-veil.png 540x960 3 between paused.txt --lang en &
wait
shot menu.png 540x960 2.5 between "" --lang en &
shot battle.png 540x960 19 battle battle-540x960.txt --lang en &
shot win.png 540x960 55 win win-540x960.txt --lang en &
wait
# The developer panel in a 1280x960 window, its windows beside the picture: open on a battle (the scene
# tree, a gunner's fields, the frame's statistics); a computer fighter's movement speed set to 0 live
# beside the same moment unedited (it stays where it came in while its group walks on); and the
# statistics line alone.
shot devpanel-battle.png 1280x960 19 battle battle-720x960.txt --lang en --inspector --inspect-select PlayerGunner &
shot devpanel-speed-unedited.png 1280x960 10 battle battle-720x960.txt --lang en --inspector --inspect-select EnemyFighter &
wait
shot devpanel-speed-edited.png 1280x960 10 battle battle-720x960.txt --lang en --inspector --inspect-select EnemyFighter \
  --inspect-set NavMeshAgent.speed=0 &
shot stats-line.png 1280x960 19 battle battle-720x960.txt --lang en --stats &
wait
