#!/usr/bin/env bash
# The packages as a Windows user gets them: scripts/package.sh makes both MSIs and both zips; the x64
# MSI is installed silently into a fresh Wine prefix, the installed program shows its window and the
# installed quillbay-cli converts a few pictures; uninstalling leaves nothing of it; the x86 MSI
# installs into Program Files (x86) (this machine runs no 32-bit program, but it can install one).
#
# Needs: DISPLAY (scripts/with-wine.sh), QB_OUT (a folder). Makes and removes its own prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export QB_EXE=none QB_PROBE=none  # driver.sh's checks want both set; its window search is used alone
source "$root/tests/gui/driver.sh"
rm -rf "$QB_OUT"
mkdir -p "$QB_OUT"

echo "== making the packages"
"$root/scripts/package.sh" >"$QB_OUT/package.log" 2>&1 || qb_fail "scripts/package.sh failed: $(tail -n 20 "$QB_OUT/package.log")"
version=$(head -n 1 "$root/VERSION")
dist=$root/dist
for arch in x64 x86; do
  for kind in msi zip; do
    [ -s "$dist/Quillbay-$version-$arch.$kind" ] || qb_fail "dist/Quillbay-$version-$arch.$kind was not made"
  done
  listing=$(unzip -Z1 "$dist/Quillbay-$version-$arch.zip" | sort | paste -sd ' ')
  expected="Quillbay-$version-$arch/ Quillbay-$version-$arch/LICENSE.txt Quillbay-$version-$arch/README.txt Quillbay-$version-$arch/quillbay-cli.exe Quillbay-$version-$arch/quillbay.exe"
  [ "$listing" = "$expected" ] || qb_fail "the $arch zip holds: $listing; expected: $expected"
  machine=$(unzip -p "$dist/Quillbay-$version-$arch.zip" "Quillbay-$version-$arch/quillbay-cli.exe" | file -)
  case $arch:$machine in x64:*x86-64*|x86:*80386*) ;; *) qb_fail "the $arch zip's quillbay-cli.exe is: $machine" ;; esac
  echo "ok: $arch MSI and zip ($listing)"
done

# A prefix of its own: installing changes it, and the other checks' prefix stays as it was.
export WINEPREFIX=$QB_OUT/prefix
trap 'wineserver -k >/dev/null 2>&1 || true' EXIT
wineboot -i >"$QB_OUT/wineboot.log" 2>&1 || qb_fail "wineboot could not make $WINEPREFIX"
wineserver -w
# Captions and frames drawn by Wine itself, as with-wine.sh sets its prefix: there is no window manager.
wine reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /t REG_SZ /d N /f </dev/null >/dev/null 2>&1
wineserver -w
"$root/scripts/wine-fonts.sh" "$WINEPREFIX"
drive_c=$WINEPREFIX/drive_c
user_dir=$(find "$drive_c/users" -mindepth 1 -maxdepth 1 -type d ! -name Public | head -n 1)
install_dir="$drive_c/Program Files/Quillbay"
start_menu_link="$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillbay.lnk"
all_users_link="$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillbay.lnk"
send_to_link="$user_dir/AppData/Roaming/Microsoft/Windows/SendTo/Quillbay (PDF).lnk"
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
msiexec_run() {  # /i|/x MSI: silently, with a log kept
  local log=$QB_OUT/msiexec-$(basename "$2" .msi)-${1#/}.log
  wine msiexec "$1" "$(qb_windows_path "$2")" /qn /l*v "$(qb_windows_path "$log")" </dev/null >/dev/null 2>&1 ||
    qb_fail "msiexec $1 $(basename "$2") failed; its log: $log"
  wineserver -w
}
uninstall_entry() {
  wine reg query "$uninstall_key" /s 2>/dev/null </dev/null | tr -d '\r' |
    awk '/^HKEY/ { key = $0 } /DisplayName.*REG_SZ.*Quillbay/ { print key }' | head -n 1
}

echo "== installing the x64 MSI silently"
msiexec_run /i "$dist/Quillbay-$version-x64.msi"
for file in quillbay.exe quillbay-cli.exe README.txt LICENSE.txt; do
  [ -s "$install_dir/$file" ] || qb_fail "the x64 MSI did not install $file into $install_dir"
done
[ -f "$start_menu_link" ] || [ -f "$all_users_link" ] || qb_fail "no Start-menu shortcut"
[ -f "$send_to_link" ] || qb_fail "no Send To entry at $send_to_link"
link_text=$(strings "$send_to_link"; strings -el "$send_to_link")
grep -qiF 'Program Files\Quillbay\quillbay.exe' <<<"$link_text" || qb_fail "the Send To entry does not open quillbay.exe"
key=$(uninstall_entry)
[ -n "$key" ] || qb_fail "no uninstall entry names Quillbay"
entry=$(wine reg query "$key" </dev/null 2>/dev/null | tr -d '\r')
grep -q "DisplayVersion.*REG_SZ.*$version" <<<"$entry" || grep -q "DisplayVersion.*REG_SZ.*${version%.*}" <<<"$entry" ||
  qb_fail "the uninstall entry has no version $version: $entry"
grep -q "Publisher.*REG_SZ.*the Quillbay developers" <<<"$entry" || qb_fail "the uninstall entry names no publisher: $entry"
echo "ok: installed, with shortcuts and the uninstall entry $key"

echo "== the installed program shows its window"
wine "C:\\Program Files\\Quillbay\\quillbay.exe" </dev/null >"$QB_OUT/quillbay.log" 2>&1 &
program=$!
for _ in $(seq 120); do qb_window_shown "$QB_MAIN_TITLE" && break; sleep 0.5; done
qb_window_shown "$QB_MAIN_TITLE" || qb_fail "the installed quillbay.exe showed no window \"$QB_MAIN_TITLE\""
shot=$(qb_shot installed-window)
echo "ok: its window is there ($shot)"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
wine taskkill /f /im quillbay.exe </dev/null >/dev/null 2>&1 || true
wineserver -w

echo "== the installed quillbay-cli converts"
mapfile -t names < <(qb_make_pictures "$QB_OUT/pictures" 3)
wine "C:\\Program Files\\Quillbay\\quillbay-cli.exe" -o "$(qb_windows_path "$QB_OUT/installed.pdf")" \
  "$(qb_windows_path "$QB_OUT/pictures")" </dev/null >"$QB_OUT/cli.log" 2>&1 ||
  qb_fail "the installed quillbay-cli failed: $(cat "$QB_OUT/cli.log")"
qb_check_pdf "$QB_OUT/installed.pdf" "${names[@]/#/$QB_OUT/pictures/}"
echo "ok: a PDF of ${#names[@]} pages"

echo "== uninstalling leaves nothing of it"
msiexec_run /x "$dist/Quillbay-$version-x64.msi"
[ ! -e "$install_dir" ] || qb_fail "after uninstalling, $install_dir is still there: $(ls -A "$install_dir")"
[ ! -e "$start_menu_link" ] && [ ! -e "$all_users_link" ] || qb_fail "after uninstalling, the Start-menu shortcut is still there"
[ ! -e "$send_to_link" ] || qb_fail "after uninstalling, the Send To entry is still there"
[ -z "$(uninstall_entry)" ] || qb_fail "after uninstalling, the uninstall entry is still there"
! wine reg query 'HKCU\Software\Quillbay' </dev/null >/dev/null 2>&1 || qb_fail "after uninstalling, HKCU\\Software\\Quillbay is still there"
echo "ok: nothing left"

echo "== the x86 MSI installs into Program Files (x86)"
msiexec_run /i "$dist/Quillbay-$version-x86.msi"
for file in quillbay.exe quillbay-cli.exe README.txt LICENSE.txt; do
  [ -s "$drive_c/Program Files (x86)/Quillbay/$file" ] || qb_fail "the x86 MSI did not install $file into Program Files (x86)"
done
[ ! -e "$install_dir" ] || qb_fail "the x86 MSI wrote into the 64-bit Program Files"
msiexec_run /x "$dist/Quillbay-$version-x86.msi"
[ ! -e "$drive_c/Program Files (x86)/Quillbay" ] || qb_fail "uninstalling the x86 MSI left its folder"
echo "all package checks passed"
