#!/usr/bin/env bash
# Regenerates the screenshots (docs/*.png) from the real programs:
# builds them, starts each on a virtual X server (xvfb-run) with a small
# window manager, answers its windows with keys and clicks (xdotool) like a
# user would, and photographs the windows. Rounds, each on its own
# X server:
#   survey  1280x1024: a survey of two members in Quillon, then Verrant,
#           with its report saved through "Bericht…" (first page as PNG);
#   dark    1280x1024 under a dark desktop theme (GTK's Adwaita dark through
#           Qt's gtk3 platform theme): the saved survey's questionnaire;
#   small   1024x768: the whole screen with the saved survey's questionnaire;
#   flow    1024x768: a questionnaire handed in with statements open (the
#           question, the member's button), a name with letters the data
#           file cannot hold (the name dialog's hint).
#   files   1024x768: the recovery question after a killed survey, and the
#           save dialog.
#   verrant-flow 1024x768: Verrant given a chart picture by mistake, the
#           main window with the members' names, the box after "Bericht…".
# Run it after any change to the windows:
#   scripts/screenshots.sh [<build folder> [<round>...]]   (default: build/release, all rounds)
# The pictures replace those in docs/ only when every step succeeded.
set -euo pipefail
cd "$(dirname "$0")/.."

if [[ "${1:-}" != --on-x-server ]]; then
    build=${1:-build/release}
    shift || true
    wanted=("$@")
    [[ ${#wanted[@]} -gt 0 ]] || wanted=(survey dark small files verrant-flow flow)
    scripts/install-deps.sh --screenshots
    cmake -S . -B "$build" -G Ninja -Wno-dev -DCMAKE_BUILD_TYPE=Release -DQUILLON_BUILD_TESTS=OFF >/dev/null
    cmake --build "$build" --parallel "$(nproc)" --target quillon verrant
    build=$(cd "$build" && pwd)
    rounds=$(mktemp -d)
    trap 'rm -rf "$rounds"' EXIT
    for round in "${wanted[@]}"; do
        case "$round" in
        survey) xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --on-x-server "$build" "$rounds" survey ;;
        dark)
            [[ " ${wanted[*]} " == *" survey "* ]] || { echo "the dark round needs the survey round" >&2; exit 1; }
            QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark \
                xvfb-run -a -s "-screen 0 1280x1024x24" "$0" --on-x-server "$build" "$rounds" dark
            ;;
        small | files | verrant-flow)
            [[ " ${wanted[*]} " == *" survey "* ]] || { echo "the $round round needs the survey round" >&2; exit 1; }
            xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-x-server "$build" "$rounds" "$round"
            ;;
        flow) xvfb-run -a -s "-screen 0 1024x768x24" "$0" --on-x-server "$build" "$rounds" flow ;;
        *) echo "no round \"$round\" (survey, dark, small, files, verrant-flow, flow)" >&2; exit 1 ;;
        esac
    done
    mkdir -p docs
    cp "$rounds"/shots/*.png docs/
    echo "written to docs/: $(cd "$rounds/shots" && echo *.png)"
    exit 0
fi

# ---- from here on: on the virtual X server ---------------------------------
build=$2
rounds=$3   # TEAM.dat of the survey round, and the pictures of all rounds
round=$4
quillon=$build/questionnaire/quillon
verrant=$build/evaluation/verrant
work=$(mktemp -d)
shots=$rounds/shots
mkdir -p "$shots"
export QT_QPA_PLATFORM=xcb

started=()
cleanup() {
    local pid
    for pid in "${started[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

die() {
    echo "screenshots: $*" >&2
    import -window root "$rounds/failed-$round.png" 2>/dev/null && echo "screen at that moment: $rounds/failed-$round.png" >&2
    exit 1
}

openbox --sm-disable >"$work/openbox.log" 2>&1 &
started+=($!)
for _ in $(seq 100); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
    sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK | grep -q 'window id' || die "the window manager did not start"

# Starts a program in the work folder (where the data file goes), which is
# also its home folder, where Quillon's open dialog starts.
start() {  # <binary>
    (cd "$work" && HOME="$work" exec "$1") >>"$work/programs.log" 2>&1 &
    program_pid=$!
    started+=("$program_pid")
}

# Waits until the window with exactly this title has the keyboard focus and
# prints its id. Keys are only sent once the right window has them.
active_window() {  # <title>
    local id
    for _ in $(seq 200); do
        if id=$(xdotool getactivewindow 2>/dev/null) && [[ "$(xdotool getwindowname "$id" 2>/dev/null)" == "$1" ]]; then
            echo "$id"
            return
        fi
        sleep 0.1
    done
    cat "$work/programs.log" >&2
    die "no active window \"$1\" (active: \"$(xdotool getactivewindow getwindowname 2>/dev/null || true)\")"
}

# Clicks at a point given in the window's own coordinates (the designs').
click() {  # <window id> <x> <y>
    xdotool mousemove --window "$1" "$2" "$3" click 1
    xdotool mousemove 0 0
}

# Photographs a window with its frame (or the whole screen: root), once it
# has had time to paint.
shot() {  # <window id>|root <file name>
    xdotool mousemove 0 0
    sleep 0.5
    if [[ "$1" == root ]]; then
        import -window root -strip -define png:exclude-chunks=date,time "$shots/$2"
    else
        import -frame -window "$1" -strip -define png:exclude-chunks=date,time "$shots/$2"
    fi
    echo "  $2"
}

# One member's questionnaire: an answer for each statement in display order
# (0 "eher nicht", 1 "teilweise", 2 "in hohem Maße", - left open).
answer_questionnaire() {  # <answers...>
    local answer
    active_window "Ermittlung des Quillons" >/dev/null
    for answer in "$@"; do
        if [[ "$answer" == - ]]; then
            xdotool key Return
            continue
        fi
        # From the empty list, Down picks "eher nicht", each further Down the
        # next answer; Enter moves on to the next statement's list.
        xdotool key --repeat $((answer + 1)) Down
        xdotool key Return
    done
}

# Takes the answers over and gives the member's name. With statements left
# open, the question about them comes first and "&Ja" goes on.
take_over_and_name() {  # <name> [open]
    xdotool key space   # "Alles beantwortet" has the focus after the last list
    if [[ "${2:-}" == open ]]; then
        active_window "Bestätigung" >/dev/null
        xdotool key alt+j
    fi
    active_window "$(printf '%19s' '')" >/dev/null
    xdotool key ctrl+a
    xdotool type "$1"
    xdotool key Return space   # Enter moves to "OK", space presses it
}

wait_ended() {  # <pid> <program>
    for _ in $(seq 100); do
        kill -0 "$1" 2>/dev/null || return 0
        sleep 0.1
    done
    die "$2 did not end"
}

# Opens the survey saved in the first round in Quillon, shows member 1's
# questionnaire with its answers and photographs it; then Escape drops the
# questionnaire and Quillon is stopped: there is nothing to save.
saved_questionnaire() {  # window|root <file name>
    cp "$rounds/TEAM.dat" "$work/TEAM.dat"
    start "$quillon"
    local pid=$program_pid questionnaire
    active_window "Bestätigung" >/dev/null
    xdotool key alt+n                   # "Neue Quillon-Ermittlung?" – Nein
    active_window "Öffnen" >/dev/null
    xdotool key Return                  # TEAM.dat in its home folder
    active_window "Ermittlung des Quillons Orvane" >/dev/null
    xdotool key space                   # member 1's button has the focus
    questionnaire=$(active_window "Ermittlung des Quillons")
    if [[ "$1" == root ]]; then shot root "$2"; else shot "$questionnaire" "$2"; fi
    xdotool key Escape
    active_window "Ermittlung des Quillons Orvane" >/dev/null
    kill "$pid"                         # nothing to keep
    wait_ended "$pid" quillon
}

# A survey killed after its first member, started again: the recovery
# question, then the German save dialog proposing the next free name beside
# a team saved before, the whole 1024x768 screen. The documents folder is
# where both start.
recovery_and_save_dialog() {
    mkdir -p "$work/Documents"
    cp "$rounds/TEAM.dat" "$work/Documents/TEAM.dat"
    cp "$rounds/TEAM.dat" "$work/Documents/Team Vertrieb.dat"
    start "$quillon"
    local pid=$program_pid
    active_window "Bestätigung" >/dev/null
    xdotool key Return                  # "Neue Quillon-Ermittlung?" – Ja
    active_window "Ermittlung des Quillons Orvane" >/dev/null
    xdotool type 1
    xdotool key Return space            # the size taken, Teammitglied 1
    answer_questionnaire $(printf '1 %.0s' $(seq 32))
    take_over_and_name Anna
    active_window "Ermittlung des Quillons Orvane" >/dev/null
    kill -KILL "$pid"                   # as a crash would end it
    wait_ended "$pid" quillon

    start "$quillon"
    pid=$program_pid
    local box
    box=$(active_window "Bestätigung")
    shot "$box" quillon-wiederherstellen.png
    xdotool key Return                  # restore
    active_window "Ermittlung des Quillons Orvane" >/dev/null
    xdotool key alt+e                   # Beenden
    active_window "Speichern unter" >/dev/null
    shot root quillon-speichern.png
    xdotool key Escape
    active_window "Bestätigung" >/dev/null
    xdotool key alt+j                   # end without saving
    wait_ended "$pid" quillon
}

# Verrant on a 1024x768 screen: a chart picture typed into the open dialog
# is refused and the dialog comes back; then the saved survey, its main
# window with the names, and the box that says where the report went.
verrant_flow() {
    cp "$rounds/TEAM.dat" "$work/TEAM.dat"
    convert -size 300x200 xc: +noise Random "$work/TEAM1.jpg"   # a chart picture's size
    start "$verrant"
    local pid=$program_pid main
    active_window "Öffnen" >/dev/null
    xdotool key ctrl+a
    xdotool type TEAM1.jpg
    xdotool key Return
    active_window "Quillon-Auswertung" >/dev/null
    shot root verrant-falsche-datei.png
    xdotool key Return                  # OK: the open dialog again
    active_window "Öffnen" >/dev/null
    xdotool key Return                  # TEAM.dat
    active_window "Bestätigung" >/dev/null
    xdotool key alt+n                   # no chart pictures
    main=$(active_window "Quillon: Auswertung Orvane")
    shot root verrant-namen-1024x768.png
    click "$main" 464 160               # Bericht…
    active_window "Bericht" >/dev/null
    xdotool key Return                  # Weiter: "Dieses Team"
    active_window "Speichern unter" >/dev/null
    xdotool key Return                  # TEAM-Bericht.pdf beside TEAM.dat
    shot "$(active_window "Quillon-Auswertung")" verrant-bericht-gespeichert.png
    xdotool key Return                  # OK
    active_window "Quillon: Auswertung Orvane" >/dev/null
    kill "$pid"
    wait_ended "$pid" verrant
}

# A questionnaire handed in with statements open: the question, then a name
# with letters the data file cannot hold, then the member buttons, one with
# the unfinished mark beside one with the check mark.
unfinished_and_names() {
    local questionnaire box dialog
    start "$quillon"
    local pid=$program_pid
    active_window "Bestätigung" >/dev/null
    xdotool key Return                  # "Neue Quillon-Ermittlung?" – Ja
    main=$(active_window "Ermittlung des Quillons Orvane")
    xdotool type 2
    xdotool key Return
    click "$main" 258 288               # Teammitglied 1
    answer_questionnaire "${anna[@]}"
    xdotool key space                   # "Alles beantwortet"
    box=$(active_window "Bestätigung")
    shot "$box" quillon-frage-offen.png
    xdotool key alt+j
    dialog=$(active_window "$(printf '%19s' '')")
    xdotool type --delay 60 "Łukasz Nowak😀"
    shot "$dialog" quillon-name-hinweis.png
    xdotool key Return space            # on to "OK", pressed
    active_window "Ermittlung des Quillons Orvane" >/dev/null
    click "$main" 258 328               # Teammitglied 2
    answer_questionnaire "${ben[@]}"
    take_over_and_name Ben
    active_window "Ermittlung des Quillons Orvane" >/dev/null
    shot "$main" quillon-offene-aussagen.png
    kill "$pid"                         # nothing to keep
    wait_ended "$pid" quillon
}

# Anna leaves statements 14 and 31 open, so the pictures show what is open.
anna=(2 1 0 2 1 1 2 0 1 2 2 1 0 - 2 1 1 0 2 2 1 0 1 2 2 1 1 0 2 1 - 1)
ben=(0 1 2 1 0 0 1 2 1 1 0 2 1 0 1 2 0 1 1 0 2 1 0 1 1 2 0 1 1 2 0 0)

case "$round" in
files)
    echo "Quillon's recovery question and save dialog on a 1024x768 screen"
    recovery_and_save_dialog
    exit 0
    ;;
verrant-flow)
    echo "Verrant: a wrong file, the names, the saved report"
    verrant_flow
    exit 0
    ;;
flow)
    echo "Quillon: open statements and names"
    unfinished_and_names
    exit 0
    ;;
dark)
    echo "Quillon under a dark desktop theme"
    saved_questionnaire window quillon-fragebogen-dunkel.png
    exit 0
    ;;
small)
    echo "Quillon on a 1024x768 screen"
    saved_questionnaire root quillon-1024x768.png
    exit 0
    ;;
esac

echo "Quillon"
start "$quillon"
quillon_pid=$program_pid
active_window "Bestätigung" >/dev/null
xdotool key Return                      # "Neue Quillon-Ermittlung?" – Ja
main=$(active_window "Ermittlung des Quillons Orvane")
xdotool type 2                          # team size
xdotool key Return

click "$main" 258 288                   # Teammitglied 1
answer_questionnaire "${anna[@]}"
questionnaire=$(active_window "Ermittlung des Quillons")
# Back to the top of the scrolled questionnaire for the picture.
xdotool mousemove --window "$questionnaire" 300 400 click --repeat 20 4
shot "$questionnaire" quillon-fragebogen.png
take_over_and_name Anna open

active_window "Ermittlung des Quillons Orvane" >/dev/null
click "$main" 258 328                   # Teammitglied 2
answer_questionnaire "${ben[@]}"
take_over_and_name Ben

active_window "Ermittlung des Quillons Orvane" >/dev/null
shot "$main" quillon-hauptfenster.png
xdotool key alt+e                       # Beenden
active_window "Speichern unter" >/dev/null
xdotool key Return                      # TEAM.dat in the work folder
wait_ended "$quillon_pid" quillon
[[ $(stat -c %s "$work/TEAM.dat") -eq 2116 ]] || die "Quillon did not save TEAM.dat"
cp "$work/TEAM.dat" "$rounds/TEAM.dat"   # for the other rounds

echo "Verrant"
start "$verrant"
verrant_pid=$program_pid
active_window "Öffnen" >/dev/null
xdotool key Return                      # TEAM.dat from the work folder
active_window "Bestätigung" >/dev/null
xdotool key alt+n                       # no chart pictures
main=$(active_window "Quillon: Auswertung Orvane")

click "$main" 88 92                     # Teammitglied 1
chart=$(active_window "Quillon: Auswertung Orvane   Teammitglied: Anna")
shot "$chart" verrant-teammitglied.png
xdotool key alt+c                       # Schließen

active_window "Quillon: Auswertung Orvane" >/dev/null
click "$main" 88 244                    # Gesamtteam
chart=$(active_window "Quillon: Auswertung Orvane   Team")
shot "$chart" verrant-gesamtteam.png
xdotool key alt+c

active_window "Quillon: Auswertung Orvane" >/dev/null
click "$main" 464 160                   # Bericht…
active_window "Bericht" >/dev/null
xdotool key Return                      # Weiter: "Dieses Team"
active_window "Speichern unter" >/dev/null
xdotool key Return                      # the proposed TEAM-Bericht.pdf beside TEAM.dat
active_window "Quillon-Auswertung" >/dev/null
xdotool key Return                      # OK in the box that says where it went
active_window "Quillon: Auswertung Orvane" >/dev/null
for _ in $(seq 100); do                 # written once the dialog has closed
    [[ -s "$work/TEAM-Bericht.pdf" ]] && break
    sleep 0.1
done
[[ -s "$work/TEAM-Bericht.pdf" ]] || die "Verrant did not save TEAM-Bericht.pdf"
# The report's first page, as docs/dev/screenshots.md shows it.
pdftoppm -r 80 -png -singlefile -f 1 -l 1 "$work/TEAM-Bericht.pdf" "$shots/verrant-bericht"
echo "  verrant-bericht.png"

shot "$main" verrant-hauptfenster.png
click "$main" 464 240                   # Schließen
wait_ended "$verrant_pid" verrant

