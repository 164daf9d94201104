# Shared by the screenshot scripts (sourced, not run): `shot` runs the game
# once offscreen from a prepared data folder with a touch script and keeps
# one frame. Needs $here (the repository), $exe (the game) and $out.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# shot NAME FRAME SEED "key=value ..." SCRIPT-LINES
shot() {
    name=$1 frame=$2 seed=$3 prefs=$4 script=$5
    if [ -n "${ONLY:-}" ]; then
        case " $ONLY " in *" $name "*) ;; *) return 0 ;; esac
    fi
    data="$work/$name"
    mkdir -p "$data"
    python3 - "$data/prefs.sqlite3" $prefs <<'PY'
import sqlite3, sys
db = sqlite3.connect(sys.argv[1])
db.execute("CREATE TABLE IF NOT EXISTS kv(key TEXT PRIMARY KEY, value) WITHOUT ROWID")
for kv in sys.argv[2:]:
    k, v = kv.split("=", 1)
    db.execute("INSERT OR REPLACE INTO kv(key, value) VALUES(?, ?)", (k, int(v)))
db.commit()
PY
    printf '%s\n' "$script" > "$data/script.txt"
    env -u DISPLAY SDL_VIDEODRIVER=offscreen "$exe" --data-dir "$data" --seed "$seed" --content "$here/content" \
        --script "$data/script.txt" --frames $((frame + 1)) --log-level warning \
        --screenshot "$out/$name.png" --screenshot-frame "$frame" >"$data/log.txt" 2>&1 ||
        { cat "$data/log.txt"; exit 1; }
    echo "$out/$name.png"
}
