# Drives the real quillbay.exe as a person would: the mouse and keyboard through xdotool, the screen
# through screenshots, and what the window shows read back by gui_probe.exe. Sourced by the end-to-end
# checks and by scripts/demo.sh. Every wait polls with a bound; a failure leaves a screenshot.
#
# Needs: DISPLAY and WINEPREFIX (scripts/with-wine.sh gives both), QB_EXE (quillbay.exe),
# QB_PROBE (gui_probe.exe) and QB_OUT (a folder for screenshots and the program's output).

source "$(dirname "${BASH_SOURCE[0]}")/pdf_checks.sh"

QB_MAIN_TITLE="Quillbay 1.0"
QB_BOX_TITLE="Quillbay"   # message boxes carry the program's name
# The system's item dialogs, as Wine captions them (Windows says "Save As").
QB_OPEN_TITLE="Open"
QB_SAVE_TITLE="Save"
QB_ABOUT_TITLE="About Quillbay"

# Control identifiers of the main dialog.
IDC_FILE_LIST=1000
IDC_CONVERT=1001
IDC_PROGRESS=1002
IDC_ADD_FILES=1003
IDC_SAVE_PDF=1004
IDC_REMOVE_ALL=1005
IDC_OUTPUT_PATH=1006
IDC_STATUS=1007
IDC_SORT_FILES=1008
IDC_REMOVE=1009
IDC_MOVE_UP=1010
IDC_MOVE_DOWN=1011
IDC_PAGE_OPTIONS=1012
IDC_PROPERTIES=1025
IDC_ROTATE_LEFT=1016
IDC_ROTATE_RIGHT=1017
IDC_VIEW=1018
# The list's Check column, and the button of the box that names marked rows before a run.
QB_CHECK_COLUMN=4
QB_CONVERT_OTHERS=100
# The item dialogs' file name box and their Open or Save button.
FILE_DIALOG_NAME_BOX=1152
FILE_DIALOG_OK=1

QB_PID=""
QB_LAUNCH_PROBLEM=""
qb_shot_count=0

# Starts a check: a fresh output folder, and no program left running when it ends.
qb_begin() {
  local need
  for need in DISPLAY WINEPREFIX QB_EXE QB_PROBE QB_OUT; do
    [ -n "${!need:-}" ] || { echo "FAILED: $need is not set; run the checks through ctest inside scripts/with-wine.sh" >&2; exit 1; }
  done
  [ -f "$QB_EXE" ] && [ -f "$QB_PROBE" ] || { echo "FAILED: build quillbay.exe and gui_probe.exe first" >&2; exit 1; }
  rm -rf "$QB_OUT"
  mkdir -p "$QB_OUT"
  # Each check starts from the defaults: no window place, output or folder left by another.
  rm -rf "$WINEPREFIX"/drive_c/users/*/AppData/Roaming/Quillbay
  trap qb_stop_program EXIT
}

# Saves a screenshot of the whole screen as QB_OUT/shots/NN-NAME.png and prints its path.
qb_shot() {
  qb_shot_count=$((qb_shot_count + 1))
  local file
  file=$(printf '%s/shots/%02d-%s.png' "$QB_OUT" "$qb_shot_count" "$1")
  mkdir -p "$QB_OUT/shots"
  import -display "$DISPLAY" -window root "$file" 2>/dev/null || true
  printf '%s\n' "$file"
}

# Saves the main window alone as FILE.
qb_shot_window() {
  local x y w h
  read -r x y w h < <(qb_locate rect "$QB_MAIN_TITLE" 0) || true
  [ -n "${h:-}" ] || qb_fail "the main window is not there to be photographed"
  import -display "$DISPLAY" -window root -crop "${w}x${h}+${x}+${y}" +repage "$1"
}

qb_fail() {
  local shot
  shot=$(qb_shot failure)
  printf 'FAILED: %s\n  screenshot: %s\n' "$*" "$shot" >&2
  [ -f "$QB_OUT/last-probe.txt" ] && sed 's/^/  /' "$QB_OUT/last-probe.txt" >&2
  [ -f "$QB_OUT/probe-retries.txt" ] && sed 's/^/  /' "$QB_OUT/probe-retries.txt" >&2
  qb_report_program >&2
  exit 1
}

# For a failure's report: whether the program still runs or how it ended, what it printed, and the
# windows on the screen. A program that never showed its window is told from one that hides it.
qb_report_program() {
  local status=0 window task
  if [ -n "$QB_PID" ]; then
    if kill -0 "$QB_PID" 2>/dev/null; then
      echo "  the program still runs; its threads (name, state, where they wait):"
      for task in /proc/"$QB_PID"/task/*; do
        printf '    %s %s %s\n' "$(cat "$task/comm" 2>/dev/null)" \
          "$(awk '/^State:/ {print $2}' "$task/status" 2>/dev/null)" "$(cat "$task/wchan" 2>/dev/null)"
      done
    else
      wait "$QB_PID" 2>/dev/null || status=$?
      echo "  the program has ended (status $status)"
      QB_PID=""
    fi
  fi
  if [ -s "$QB_OUT/quillbay.log" ]; then
    echo "  its output, last lines:"
    tail -n 20 "$QB_OUT/quillbay.log" | sed 's/^/    /'
  fi
  echo "  visible windows:"
  for window in $(xdotool search --onlyvisible --name '' 2>/dev/null); do
    printf '    "%s"\n' "$(xdotool getwindowname "$window" 2>/dev/null)"
  done
}

qb_log() { printf '%s\n' "$*"; }

# The probe's answer without the console's carriage returns. How the last probe ended is kept for
# a failure's report: a probe that died (status 128 + signal) tells something else than a window
# that is not there (status 1).
qb_probe() {
  local answer status=0
  answer=$(wine "$QB_PROBE" "$@" </dev/null 2>"$QB_OUT/probe-errors.txt" | tr -d '\r'; exit "${PIPESTATUS[0]}") ||
    status=$?
  # Noted before the answer goes out, so that a failure read from it finds this probe's record.
  { echo "last probe: $* (status $status)"; sed 's/^/  /' "$QB_OUT/probe-errors.txt"; } >"$QB_OUT/last-probe.txt"
  [ -z "$answer" ] || printf '%s\n' "$answer"
  return "$status"
}

# Where something is on the screen: a probe of rect, rowrect or closebox, asked again for up to 5 s
# while it answers "not there". Seldom, one probe right after a dialog closed has not found a
# window that was in place all the while (its screenshot shows it). Each repeat is noted in
# QB_OUT/probe-retries.txt.
qb_locate() {
  local answer deadline=$((SECONDS + 5))
  until answer=$(qb_probe "$@"); do
    [ $? -eq 1 ] && [ "$SECONDS" -lt "$deadline" ] || return 1
    echo "asked again: $*" >>"$QB_OUT/probe-retries.txt"
    sleep 0.2
  done
  printf '%s\n' "$answer"
}

qb_windows_path() {
  local inside=${1#"$WINEPREFIX/drive_c/"}
  if [ "$inside" != "$1" ]; then printf 'C:\\%s' "${inside//\//\\}"; else printf 'Z:%s' "${1//\//\\}"; fi
}

# Whether a visible window has exactly this caption.
qb_window_shown() { xdotool search --onlyvisible --name "^${1}\$" >/dev/null 2>&1; }

# Waits until a visible window has exactly this caption.
qb_wait_window() {
  local title=$1 seconds=${2:-30} deadline=$((SECONDS + ${2:-30}))
  while ! qb_window_shown "$title"; do
    [ "$SECONDS" -lt "$deadline" ] || qb_fail "no window \"$title\" within $seconds s"
    sleep 0.2
  done
}

qb_wait_window_gone() {
  local title=$1 seconds=${2:-30} deadline=$((SECONDS + ${2:-30}))
  while qb_window_shown "$title"; do
    [ "$SECONDS" -lt "$deadline" ] || qb_fail "window \"$title\" still open after $seconds s"
    sleep 0.2
  done
}

# Waits until control ID of the window TITLE shows TEXT.
qb_wait_text() {
  local title=$1 id=$2 text=$3 seconds=${4:-30} last
  last=$(qb_probe waittext "$title" "$id" "$text" $((seconds * 1000))) ||
    qb_fail "control $id of \"$title\" shows \"$last\", expected \"$text\" within $seconds s"
}

# Waits until the progress bar stands at MIN or more.
qb_wait_progress() {
  local minimum=$1 seconds=${2:-30} last
  last=$(qb_probe waitpos "$QB_MAIN_TITLE" "$IDC_PROGRESS" "$minimum" $((seconds * 1000))) ||
    qb_fail "the progress bar stands at $last, expected $minimum or more within $seconds s"
}

# Waits until the window TITLE has its control ID.
qb_wait_control() {
  local title=$1 id=$2 deadline=$((SECONDS + 15))
  until qb_probe rect "$title" "$id" >/dev/null; do
    [ "$SECONDS" -lt "$deadline" ] || qb_fail "\"$title\" has no control $id within 15 s"
    sleep 0.2
  done
}

qb_text() { qb_probe text "$QB_MAIN_TITLE" "$1"; }

qb_rows() { qb_probe rows "$QB_MAIN_TITLE" "$IDC_FILE_LIST"; }

qb_row_count() { qb_rows | wc -l; }

# Each row's Check column: "OK", a reason, or nothing while the row waits for its look.
qb_checks() { qb_probe cells "$QB_MAIN_TITLE" "$IDC_FILE_LIST" "$QB_CHECK_COLUMN"; }

# Waits until every row has been looked at (its Check column filled).
qb_wait_looked() {
  local seconds=${1:-60} deadline=$((SECONDS + ${1:-60}))
  local checks
  # Read whole before grep looks: grep -q leaving early would break the probe's pipe (pipefail).
  while ! checks=$(qb_checks) || grep -qx '' <<<"$checks"; do
    [ "$SECONDS" -lt "$deadline" ] || qb_fail "rows still wait for their check after $seconds s: $(qb_checks | paste -sd,)"
    sleep 0.3
  done
}

# The Pictures view puts the second row beside the first.
qb_wait_icon_view() {
  local deadline=$((SECONDS + 10)) x0 y0 x1 y1
  while :; do
    read -r x0 y0 _ _ < <(qb_locate rowrect "$QB_MAIN_TITLE" "$IDC_FILE_LIST" 0) || true
    read -r x1 y1 _ _ < <(qb_locate rowrect "$QB_MAIN_TITLE" "$IDC_FILE_LIST" 1) || true
    [ "${y0:-}" = "${y1:-x}" ] && [ "${x1:-0}" -gt "${x0:-0}" ] && return 0
    [ "$SECONDS" -lt "$deadline" ] || qb_fail "the list did not change to its Pictures view"
    sleep 0.2
  done
}

# The texts of the box captioned like the program's boxes, one a line (a task dialog has several).
qb_box_texts() { qb_probe alltext "$QB_BOX_TITLE"; }

qb_move_to() {
  # xdotool's --sync waits long for a move that is not needed.
  [ "$(xdotool getmouselocation --shell | sed -n 's/^[XY]=//p' | paste -sd' ')" = "$1 $2" ] ||
    xdotool mousemove --sync "$1" "$2"
}

qb_click_at() {
  qb_move_to "$1" "$2"
  xdotool click 1
}

# Clicks the middle of control ID in the window TITLE (the main window by default).
qb_click_control() {
  local id=$1 title=${2:-$QB_MAIN_TITLE} x y w h
  read -r x y w h < <(qb_locate rect "$title" "$id") || true
  [ -n "${h:-}" ] || qb_fail "control $id of \"$title\" not found"
  qb_click_at $((x + w / 2)) $((y + h / 2))
}

# Starts the program and waits for its window. Once under Wine (in CI; not seen again in several
# hundred starts here) a start showed no window at all: such a start is reported in full, the report
# kept as QB_OUT/first-start.txt, and the program started once more, so that the check goes on to
# what it is about. A second start without a window fails the check.
# Starts the program, with ARGS on its command line, and waits for its window.
qb_start() {
  ! qb_window_shown "$QB_MAIN_TITLE" ||
    qb_fail "a Quillbay window is open already: the checks could not tell the two apart"
  if ! qb_launch 60 "$@"; then
    {
      echo "WARNING: $QB_LAUNCH_PROBLEM; the program is started once more. What the first start left:"
      echo "  screenshot: $(qb_shot first-start)"
      qb_report_program
    } >"$QB_OUT/first-start.txt" 2>&1
    cat "$QB_OUT/first-start.txt" >&2
    qb_stop_program
    qb_launch 120 "$@" || qb_fail "$QB_LAUNCH_PROBLEM, at the second start too"
  fi
  qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "&Convert" 30
}

# Starts the program and waits at most SECONDS for its window. On failure sets QB_LAUNCH_PROBLEM
# and returns 1, with the program left as it is for the report.
qb_launch() {
  local seconds=$1 deadline=$((SECONDS + $1))
  shift
  wine "$QB_EXE" "$@" >"$QB_OUT/quillbay.log" 2>&1 </dev/null &
  QB_PID=$!
  until qb_window_shown "$QB_MAIN_TITLE"; do
    if ! kill -0 "$QB_PID" 2>/dev/null; then
      QB_LAUNCH_PROBLEM="the program ended before its window \"$QB_MAIN_TITLE\" came"
      return 1
    fi
    if [ "$SECONDS" -ge "$deadline" ]; then
      QB_LAUNCH_PROBLEM="no window \"$QB_MAIN_TITLE\" within $seconds s"
      return 1
    fi
    sleep 0.2
  done
}

# Ends the program if a check left it running.
qb_stop_program() {
  if [ -n "$QB_PID" ] && kill -0 "$QB_PID" 2>/dev/null; then
    kill "$QB_PID" 2>/dev/null || true
    wait "$QB_PID" 2>/dev/null || true
  fi
  QB_PID=""
}

# Waits for the program to end by itself, at most SECONDS.
qb_wait_exit() {
  local seconds=$1 start=$SECONDS
  while kill -0 "$QB_PID" 2>/dev/null; do
    [ $((SECONDS - start)) -lt "$seconds" ] || qb_fail "the program still runs $seconds s after"
    sleep 0.1
  done
  wait "$QB_PID" 2>/dev/null || true
  QB_PID=""
}

# Puts TEXT into the name box of the file dialog TITLE as a person would, and checks that it arrived
# whole: typed when it is ASCII, pasted otherwise (xdotool's typing of other scripts does not reach
# Wine's windows). Keys go slowly: under load, faster typing lost keys.
qb_enter_file_name() {
  local title=$1 text=$2
  if LC_ALL=C grep -q '^[ -~]*$' <<<"$text"; then
    xdotool type --delay 40 "$text"
  else
    # xclip stays to serve the clipboard: not on the output, which ctest waits to see closed.
    printf "%s" "$text" | xclip -selection clipboard >/dev/null 2>&1
    xdotool key ctrl+v
  fi
  qb_wait_text "$title" "$FILE_DIALOG_NAME_BOX" "$text" 30
}

# Empties the name box (Ctrl+A does nothing in Wine's).
qb_clear_file_name() {
  xdotool key End shift+Home BackSpace
  qb_wait_text "$1" "$FILE_DIALOG_NAME_BOX" "" 15
}

# Whether the file view of the dialog TITLE lists NAME.
qb_view_lists() { qb_probe viewrows "$1" 2>/dev/null | grep -qxF "$2"; }

# Goes to FOLDER in the dialog TITLE (typed, then Return) and waits until its view lists NAME, a
# file there; the item dialog keeps the folder's text in the name box, so that is emptied after.
qb_open_folder() {
  local title=$1 folder=$2 name=$3 deadline=$((SECONDS + 30))
  qb_wait_control "$title" "$FILE_DIALOG_NAME_BOX"
  qb_clear_file_name "$title"
  qb_enter_file_name "$title" "$(qb_windows_path "$folder")"
  xdotool key Return
  until qb_view_lists "$title" "$name"; do
    [ "$SECONDS" -lt "$deadline" ] || qb_fail "the $title dialog does not show $name of $folder within 30 s"
    sleep 0.2
  done
  qb_clear_file_name "$title"
}

# Add Files: types the folder, then the quoted names, into the system's Open dialog.
qb_add_files() {
  local folder=$1; shift
  local names="" name
  for name in "$@"; do names+="\"$name\" "; done
  qb_click_control "$IDC_ADD_FILES"
  qb_wait_window "$QB_OPEN_TITLE"
  qb_open_folder "$QB_OPEN_TITLE" "$folder" "$1"
  qb_enter_file_name "$QB_OPEN_TITLE" "${names% }"
  xdotool key Return
  qb_wait_window_gone "$QB_OPEN_TITLE"
}

# Add Files: selects every picture the Open dialog shows in FOLDER with a click on the first and
# Shift+End (Wine's view takes no Ctrl+A), as a person does, and presses Open. NAME is one of them, to know the view is filled.
qb_add_files_selected() {
  local folder=$1 name=$2 x y w h
  qb_click_control "$IDC_ADD_FILES"
  qb_wait_window "$QB_OPEN_TITLE"
  qb_open_folder "$QB_OPEN_TITLE" "$folder" "$name"
  read -r x y w h < <(qb_locate viewrowrect "$QB_OPEN_TITLE" 0) || true
  [ -n "${h:-}" ] || qb_fail "no file shown in the Open dialog's view"
  qb_click_at $((x + 20)) $((y + h / 2))
  xdotool key shift+End
  qb_shot selected-in-open-dialog >/dev/null
  qb_click_control "$FILE_DIALOG_OK" "$QB_OPEN_TITLE"
  qb_wait_window_gone "$QB_OPEN_TITLE"
}

# Sets the dots per inch that programs started from now on draw at (Wine reads the user's LogPixels).
qb_set_dpi() {
  wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$1" /f >/dev/null 2>&1 ||
    qb_fail "could not set the dots per inch to $1"
}

# Fails unless every visible control of the main window lies whole inside its client area.
qb_expect_controls_inside() {
  local x y w h id cx cy cw ch
  read -r x y w h < <(qb_locate rect "$QB_MAIN_TITLE" 0) || true
  for id in "$IDC_ADD_FILES" "$IDC_REMOVE" "$IDC_MOVE_UP" "$IDC_MOVE_DOWN" "$IDC_SORT_FILES" "$IDC_REMOVE_ALL" \
    "$IDC_SAVE_PDF" "$IDC_OUTPUT_PATH" "$IDC_FILE_LIST" "$IDC_PROGRESS" "$IDC_STATUS" "$IDC_PAGE_OPTIONS" "$IDC_PROPERTIES" "$IDC_CONVERT"; do
    read -r cx cy cw ch < <(qb_locate rect "$QB_MAIN_TITLE" "$id") || true
    [ -n "${ch:-}" ] && [ "$cx" -ge "$x" ] && [ "$cy" -ge "$y" ] && [ $((cx + cw)) -le $((x + w)) ] &&
      [ $((cy + ch)) -le $((y + h)) ] || qb_fail "control $id ($cx $cy $cw $ch) is not inside the window ($x $y $w $h)"
  done
}

# Waits until the list's rows are the NAMES in FOLDER, in this order.
# Usage: qb_expect_rows FOLDER NAME...
qb_expect_rows() {
  local folder=$1 name expected="" deadline=$((SECONDS + 15))
  shift
  for name in "$@"; do expected+="$(qb_windows_path "$folder/$name")"$'\n'; done
  expected=${expected%$'\n'}
  until [ "$(qb_rows)" = "$expected" ]; do
    [ "$SECONDS" -lt "$deadline" ] || qb_fail "the list shows $(qb_rows | tr '\n' ' '), expected $*"
    sleep 0.2
  done
}

# Save to PDF (the button, or the keys KEYS when given): types the output's full path into the
# system's Save dialog.
# Usage: qb_choose_output PATH [KEYS]
qb_choose_output() {
  local path
  path=$(qb_windows_path "$1")
  if [ -n "${2:-}" ]; then xdotool key "$2"; else qb_click_control "$IDC_SAVE_PDF"; fi
  qb_wait_window "$QB_SAVE_TITLE"
  qb_wait_control "$QB_SAVE_TITLE" "$FILE_DIALOG_NAME_BOX"
  # Replace the proposed name.
  qb_clear_file_name "$QB_SAVE_TITLE"
  qb_enter_file_name "$QB_SAVE_TITLE" "$path"
  xdotool key Return
  qb_wait_window_gone "$QB_SAVE_TITLE"
  qb_wait_text "$QB_MAIN_TITLE" "$IDC_OUTPUT_PATH" "$path" 15
}

# Drags list row FROM with the left button held and lets it go over row TO.
qb_drag_row() {
  local from=$1 to=$2 x y w h tx ty tw th step
  read -r x y w h < <(qb_locate rowrect "$QB_MAIN_TITLE" "$IDC_FILE_LIST" "$from") || true
  read -r tx ty tw th < <(qb_locate rowrect "$QB_MAIN_TITLE" "$IDC_FILE_LIST" "$to") || true
  [ -n "${h:-}" ] && [ -n "${th:-}" ] || qb_fail "rows $from and $to not found in the list"
  # Into the lower half of the target row: the insertion mark, and the drop, come after it.
  x=$((x + 40)); y=$((y + h / 2)); ty=$((ty + th * 3 / 4))
  qb_move_to "$x" "$y"
  # A click first, so that only this row is selected and dragged (added rows come selected).
  xdotool click 1
  sleep 0.6
  xdotool mousedown 1
  # Small steps, as a hand moves: the list starts a drag only once the pointer has left the
  # click's neighbourhood, and it follows each move.
  for step in 1 2 3 4 5 6 7 8; do
    qb_move_to "$x" $((y + (ty - y) * step / 8))
    sleep 0.05
  done
  qb_shot dragging >/dev/null
  xdotool mouseup 1
}

# The text of the program's message box, once it has one: the caption shows a moment before the text.
qb_box_text() {
  local shown="" deadline=$((SECONDS + 10))
  while [ -z "$shown" ] && [ "$SECONDS" -lt "$deadline" ]; do
    shown=$(qb_probe boxtext "$QB_BOX_TITLE") || true
    [ -n "$shown" ] || sleep 0.2
  done
  printf '%s' "$shown"
}

# Waits for the success box: the PDF's name and page count, and the offer to open it.
# Usage: qb_wait_done_box PDF PAGES [SECONDS]
qb_wait_done_box() {
  local shown
  qb_wait_window "$QB_BOX_TITLE" "${3:-120}"
  shown=$(qb_box_text)
  [[ "$shown" == "Done: \"$(qb_windows_path "$1")\", $2 pages, "*$'.\n\nDo you want to open the PDF now?' ]] ||
    qb_fail "the success box says \"$shown\""
}

# Waits for the program's message box and checks its text.
qb_wait_box() {
  local text=$1 shown
  qb_wait_window "$QB_BOX_TITLE" "${2:-30}"
  shown=$(qb_box_text)
  [ "$shown" = "$text" ] || qb_fail "message box says \"$shown\", expected \"$text\""
}

# Presses a message box's button (1 OK, 6 Yes, 7 No) with the mouse and waits for that box to go;
# the program's next box may already be up then, under the same caption.
qb_answer_box() {
  local box deadline=$((SECONDS + 30))
  box=$(xdotool search --onlyvisible --name "^${QB_BOX_TITLE}\$" 2>/dev/null | head -1)
  qb_click_control "$1" "$QB_BOX_TITLE"
  while xdotool search --onlyvisible --name "^${QB_BOX_TITLE}\$" 2>/dev/null | grep -qx "$box"; do
    [ "$SECONDS" -lt "$deadline" ] || qb_fail "the message box stays open after its button $1 was pressed"
    sleep 0.2
  done
}

# Opens the About box from the system menu: a click on the caption's icon, then the menu's last item.
qb_open_about() {
  local x y w h
  read -r x y w h < <(qb_locate rect "$QB_MAIN_TITLE" 0) || true
  [ -n "${h:-}" ] || qb_fail "the main window is not there"
  qb_click_at $((x + 12)) $((y + 12))
  qb_probe waitmenu 15000 || qb_fail "no system menu within 15 s"
  xdotool key Up
  qb_shot system-menu >/dev/null
  xdotool key Return
  qb_wait_window "$QB_ABOUT_TITLE"
}

# Clicks the main window's close box.
qb_close_window() {
  local x y
  read -r x y < <(qb_locate closebox "$QB_MAIN_TITLE") || true
  [ -n "${y:-}" ] || qb_fail "the main window's close box not found"
  qb_click_at "$x" "$y"
}

# The enabled states, "1" or "0" each, of Add Files and Save to PDF: the buttons a run turns off
# whatever the list holds.
qb_command_buttons_enabled() {
  local id states=""
  for id in "$IDC_ADD_FILES" "$IDC_SAVE_PDF"; do
    states+=$(qb_probe enabled "$QB_MAIN_TITLE" "$id")
  done
  printf '%s\n' "$states"
}

# Waits for the end of a run: the dialog enables the command buttons again when the worker reports.
qb_wait_until_buttons_enabled() {
  local seconds=${1:-30} deadline=$((SECONDS + ${1:-30}))
  until [ "$(qb_command_buttons_enabled)" = 11 ]; do
    [ "$SECONDS" -lt "$deadline" ] ||
      qb_fail "the command buttons are not enabled again within $seconds s ($(qb_command_buttons_enabled))"
    sleep 0.2
  done
}

# No message box of the program is open.
qb_expect_no_box() {
  ! qb_window_shown "$QB_BOX_TITLE" ||
    qb_fail "a message box is open: \"$(qb_probe boxtext "$QB_BOX_TITLE")\""
}

# Makes COUNT small JPEG pictures of different sizes and colours in FOLDER; prints their names.
qb_make_pictures() {
  local folder=$1 count=$2 i colours=(red orange gold green teal blue purple gray)
  mkdir -p "$folder"
  for ((i = 0; i < count; i++)); do
    convert -size $((120 + 16 * i))x$((80 + 8 * i)) "gradient:${colours[i % 8]}-white" -quality 90 \
      "$folder/picture-$((i + 1)).jpg"
    printf 'picture-%d.jpg\n' $((i + 1))
  done
}

# Makes COUNT large pictures in FOLDER that take a while each to inspect: three different progressive
# 24-megapixel pictures, each linked under several names. Prints the names in list order.
qb_make_large_pictures() {
  local folder=$1 count=$2 i colours=(red-blue green-yellow purple-white)
  mkdir -p "$folder"
  for i in 0 1 2; do
    [ -f "$folder/large-$i.jpg" ] && continue
    convert -size 6000x4000 "gradient:${colours[i]}" -depth 8 "$folder/large-$i.ppm"
    # Under its final name only when whole: an interrupted check leaves no half picture behind.
    cjpeg -quality 95 -progressive -outfile "$folder/large-$i.part" "$folder/large-$i.ppm"
    mv "$folder/large-$i.part" "$folder/large-$i.jpg"
    rm -f "$folder/large-$i.ppm"
  done
  for ((i = 1; i <= count; i++)); do
    ln -f "$folder/large-$((i % 3)).jpg" "$folder/$(printf 'photo-%03d.jpg' "$i")"
    printf 'photo-%03d.jpg\n' "$i"
  done
}

# Starts a conversion of COUNT large pictures into OUTPUT and waits until two pages are done (the
# bar has moved). Sets QB_LARGE_FILES to the pictures in list order.
qb_start_long_conversion() {
  local output=$1 count=$2 pictures names
  # Shared by the checks that need a long run: made once per build folder.
  pictures=$(dirname "$QB_OUT")/large-pictures
  mapfile -t names < <(qb_make_large_pictures "$pictures" "$count")
  QB_LARGE_FILES=("${names[@]/#/$pictures/}")
  qb_start
  qb_add_files "$pictures" "${names[@]}"
  qb_choose_output "$output"
  qb_click_control "$IDC_CONVERT"
  qb_wait_text "$QB_MAIN_TITLE" "$IDC_CONVERT" "S&top" 15
  qb_wait_progress 1 120
}
