#!/usr/bin/env bash
# The packages as a Windows user gets them. scripts/package.sh makes both MSIs and both zips, and
# newer MSIs from the same sources with higher versions. In a fresh Wine prefix: the x64 MSI installs
# for every user (files, Start menu, Explorer's entry on pictures under HKLM, nothing under HKCU), its
# programs run; newer ones upgrade it in place (one entry in the uninstall keys, the user's settings
# kept), an older one is refused; the x86 MSI then replaces it; uninstalling leaves nothing in
# Program Files or the machine's registry, and the user's settings file stays.
#
# Needs: DISPLAY (scripts/with-wine.sh), QB_PROBE (gui_probe.exe), QB_OUT (a folder). Makes and
# removes its own prefix.
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export QB_EXE=none  # driver.sh's checks want it set; the installed program is started here
source "$root/tests/gui/driver.sh"
rm -rf "$QB_OUT"
mkdir -p "$QB_OUT"

version=$(head -n 1 "$root/VERSION")
# Newer builds: the fourth number up by one, which Windows Installer does not compare, and then the
# third.
IFS=. read -r major minor build revision <<<"$version"
newer_versions=("$major.$minor.$build.$((${revision:-0} + 1))" "$major.$minor.$((build + 1)).0")
dist=$root/dist
newer_dist=$QB_OUT/newer
picture_extensions=(.jpg .jpeg .jpe .jfif .png .tif .tiff .gif .bmp .dib)
# Each library's licence file in the packages, with words from its licence.
licence_texts=("giflib.txt|Eric S. Raymond" "libdeflate.txt|Eric Biggers" "libjpeg-turbo.txt|Independent JPEG Group"
  "libpng.txt|PNG Reference Library" "libtiff.txt|Sam Leffler" "mingw-w64.txt|winpthreads" "zlib.txt|Jean-loup Gailly")
licences=("${licence_texts[@]%%|*}")

echo "== making the packages"
"$root/scripts/package.sh" >"$QB_OUT/package.log" 2>&1 || qb_fail "scripts/package.sh failed: $(tail -n 20 "$QB_OUT/package.log")"
for newer in "${newer_versions[@]}"; do
  "$root/scripts/package.sh" --version "$newer" --out "$newer_dist" >"$QB_OUT/package-$newer.log" 2>&1 ||
    qb_fail "scripts/package.sh --version $newer failed: $(tail -n 20 "$QB_OUT/package-$newer.log")"
  [ -s "$newer_dist/Quillbay-$newer-x64.msi" ] || qb_fail "no MSI numbered $newer in $newer_dist"
done
for arch in x64 x86; do
  for kind in msi zip; do
    [ -s "$dist/Quillbay-$version-$arch.$kind" ] || qb_fail "dist/Quillbay-$version-$arch.$kind was not made"
  done
  top=Quillbay-$version-$arch
  listing=$(unzip -Z1 "$dist/$top.zip" | sort | paste -sd ' ')
  expected="$top/ $top/LICENSE.txt $top/README.txt $top/licenses/ ${licences[*]/#/$top/licenses/} $top/quillbay-cli.exe $top/quillbay.exe"
  [ "$listing" = "$expected" ] || qb_fail "the $arch zip holds: $listing; expected: $expected"
  machine=$(unzip -p "$dist/$top.zip" "$top/quillbay-cli.exe" | file -)
  case $arch:$machine in x64:*x86-64*|x86:*80386*) ;; *) qb_fail "the $arch zip's quillbay-cli.exe is: $machine" ;; esac
  # The licence texts themselves, not only files of those names.
  for entry in "${licence_texts[@]}"; do
    unzip -p "$dist/$top.zip" "$top/licenses/${entry%%|*}" | grep -qF "${entry#*|}" ||
      qb_fail "the $arch zip's licenses/${entry%%|*} lacks \"${entry#*|}\""
  done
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
install_dir_x64="$drive_c/Program Files/Quillbay"
install_dir_x86="$drive_c/Program Files (x86)/Quillbay"
start_menu_links=("$user_dir/AppData/Roaming/Microsoft/Windows/Start Menu/Programs/Quillbay.lnk"
  "$drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Quillbay.lnk")
send_to_folder="$user_dir/AppData/Roaming/Microsoft/Windows/SendTo"
settings_file="$user_dir/AppData/Roaming/Quillbay/settings.txt"
# A 32-bit package's entry may be in the 32-bit view.
uninstall_keys=('HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall'
  'HKLM\Software\Wow6432Node\Microsoft\Windows\CurrentVersion\Uninstall')
explorer_keys='HKLM\Software\Classes\SystemFileAssociations'

# A user's settings, which no install, upgrade, refusal or removal may touch.
msiexec_run() {  # /i|/x MSI [refused]: silently, with a log kept; "refused" expects it to fail
  local log=$QB_OUT/msiexec-$(basename "$2" .msi)-${1#/}.log status=0
  cp "$settings_file" "$QB_OUT/settings-before.txt"
  wine msiexec "$1" "$(qb_windows_path "$2")" /qn /l*v "$(qb_windows_path "$log")" </dev/null >/dev/null 2>&1 || status=$?
  # The registry files are written when the server ends: the checks below read them.
  wineserver -w
  if [ "${3:-}" = refused ]; then
    [ "$status" -ne 0 ] || qb_fail "msiexec $1 $(basename "$2") succeeded; its log: $log"
  else
    [ "$status" -eq 0 ] || qb_fail "msiexec $1 $(basename "$2") failed ($status); its log: $log"
  fi
  cmp -s "$settings_file" "$QB_OUT/settings-before.txt" || qb_fail "msiexec $1 $(basename "$2") changed or removed the user's settings file"
}
uninstall_entries() {
  local key
  for key in "${uninstall_keys[@]}"; do wine reg query "$key" /s 2>/dev/null </dev/null || true; done | tr -d '\r' |
    awk '/^HKEY/ { key = $0 } /DisplayName.*REG_SZ.*Quillbay/ { print key }'
}
# Every string value under the picture kinds' Explorer keys in the registry's 64- or 32-bit view, a
# line each: KEY|NAME|VALUE. 64-bit Windows shares these keys between the views; Wine keeps them apart.
explorer_values() {  # 64|32
  wine reg query "$explorer_keys" /s "/reg:$1" 2>/dev/null </dev/null | tr -d '\r' | awk '
    /^HKEY/ { key = $0; next }
    (at = index($0, "    REG_SZ    ")) { name = substr($0, 1, at - 1); sub(/^ +/, "", name); print key "|" name "|" substr($0, at + 14) }'
}
# What the machine's and the user's registry files say of Quillbay, a line each with its key. Wine's
# own keys are left out: it notes there the desktop menu entries it makes for a Start-menu shortcut.
registry_mentions() {
  awk '/^\[/ { key = $0 } tolower($0) ~ /quillbay/ && key !~ /^\[Software\\\\Wine\\\\/ { print key ": " $0 }' "$1"
}
machine_registry_mentions() { registry_mentions "$WINEPREFIX/system.reg"; }
user_registry_mentions() { registry_mentions "$WINEPREFIX/user.reg"; }

# One entry in the uninstall keys, of VERSION, with its publisher.
expect_one_entry() {  # VERSION
  local keys entry
  mapfile -t keys < <(uninstall_entries)
  [ ${#keys[@]} -eq 1 ] || qb_fail "${#keys[@]} uninstall entries name Quillbay: ${keys[*]}"
  entry=$(wine reg query "${keys[0]}" </dev/null 2>/dev/null | tr -d '\r')
  grep -q "DisplayVersion.*REG_SZ *$1\$" <<<"$entry" || qb_fail "the uninstall entry is not of version $1: $entry"
  grep -q "Publisher.*REG_SZ.*the Quillbay developers" <<<"$entry" || qb_fail "the uninstall entry names no publisher: $entry"
}

# The installed files, the Start-menu shortcut, Explorer's entry on every kind of picture opening
# the program in INSTALL_DIR (as Windows names it) in the package's registry view, and nothing in the
# user's profile or HKCU.
expect_installed() {  # INSTALL_DIR WINDOWS_DIR 64|32
  local file extension key expected values
  for file in quillbay.exe quillbay-cli.exe README.txt LICENSE.txt "${licences[@]/#/licenses/}"; do
    [ -s "$1/$file" ] || qb_fail "the MSI did not install $file into $1"
  done
  [ -f "${start_menu_links[0]}" ] || [ -f "${start_menu_links[1]}" ] || qb_fail "no Start-menu shortcut"
  values=$(explorer_values "$3")
  for extension in "${picture_extensions[@]}"; do
    key="HKEY_LOCAL_MACHINE\\Software\\Classes\\SystemFileAssociations\\$extension\\shell\\Quillbay.MakePdf"
    for expected in "$key|(Default)|Make a PDF with Quillbay" "$key|MultiSelectModel|Player" \
      "$key|Icon|$2\\quillbay.exe,0" "$key\\command|(Default)|\"$2\\quillbay.exe\" \"%1\""; do
      grep -qxF "$expected" <<<"$values" || qb_fail "HKLM lacks $expected; Explorer's keys hold: $values"
    done
  done
  [ -z "$(ls -A "$send_to_folder" 2>/dev/null | grep -i quillbay)" ] || qb_fail "the MSI wrote into the user's Send To folder"
  [ -z "$(user_registry_mentions)" ] || qb_fail "the MSI wrote into the user's registry: $(user_registry_mentions)"
}

echo "== installing the x64 MSI silently"
mkdir -p "$(dirname "$settings_file")"
printf 'output=C:\\users\\me\\album.pdf\r\n' >"$settings_file"
[ -z "$(machine_registry_mentions)" ] || qb_fail "the fresh prefix already names Quillbay: $(machine_registry_mentions)"
msiexec_run /i "$dist/Quillbay-$version-x64.msi"
expect_installed "$install_dir_x64" 'C:\Program Files\Quillbay' 64
expect_one_entry "$version"
echo "ok: installed for every user, with Explorer's entry on ${#picture_extensions[@]} kinds of picture"

echo "== the installed program opens several pictures in one window"
mapfile -t names < <(qb_make_pictures "$QB_OUT/pictures" 3)
wine "C:\\Program Files\\Quillbay\\quillbay.exe" "$(qb_windows_path "$QB_OUT/pictures/${names[0]}")" \
  "$(qb_windows_path "$QB_OUT/pictures/${names[2]}")" </dev/null >"$QB_OUT/quillbay.log" 2>&1 &
program=$!
for _ in $(seq 120); do qb_window_shown "$QB_MAIN_TITLE" && break; sleep 0.5; done
qb_window_shown "$QB_MAIN_TITLE" || qb_fail "the installed quillbay.exe showed no window \"$QB_MAIN_TITLE\""
qb_expect_rows "$QB_OUT/pictures" "${names[0]}" "${names[2]}"
shot=$(qb_shot installed-window)
echo "ok: its window lists both ($shot)"
kill "$program" 2>/dev/null || true
wait "$program" 2>/dev/null || true
wine taskkill /f /im quillbay.exe </dev/null >/dev/null 2>&1 || true
wineserver -w

echo "== the installed quillbay-cli converts"
wine "C:\\Program Files\\Quillbay\\quillbay-cli.exe" -o "$(qb_windows_path "$QB_OUT/installed.pdf")" \
  "$(qb_windows_path "$QB_OUT/pictures")" </dev/null >"$QB_OUT/cli.log" 2>&1 ||
  qb_fail "the installed quillbay-cli failed: $(cat "$QB_OUT/cli.log")"
qb_check_pdf "$QB_OUT/installed.pdf" "${names[@]/#/$QB_OUT/pictures/}"
echo "ok: a PDF of ${#names[@]} pages"

installed=$version
for newer in "${newer_versions[@]}"; do
  echo "== $newer upgrades $installed in place"
  msiexec_run /i "$newer_dist/Quillbay-$newer-x64.msi"
  expect_installed "$install_dir_x64" 'C:\Program Files\Quillbay' 64
  expect_one_entry "$newer"
  echo "ok: one entry, of $newer; the settings kept"
  installed=$newer
done

echo "== $version is refused over $installed"
msiexec_run /i "$dist/Quillbay-$version-x64.msi" refused
expect_installed "$install_dir_x64" 'C:\Program Files\Quillbay' 64
expect_one_entry "$installed"
echo "ok: refused; $installed stays"

echo "== the x86 MSI replaces the x64 one"
msiexec_run /i "$dist/Quillbay-$version-x86.msi"
expect_installed "$install_dir_x86" 'C:\Program Files (x86)\Quillbay' 32
expect_one_entry "$version"
[ ! -e "$install_dir_x64" ] || qb_fail "the x64 install is still in $install_dir_x64"
[ -z "$(explorer_values 64)" ] || qb_fail "the x64 install's Explorer keys are still there: $(explorer_values 64)"
echo "ok: one entry, in Program Files (x86)"

echo "== uninstalling leaves nothing of it but the user's settings"
msiexec_run /x "$dist/Quillbay-$version-x86.msi"
for dir in "$install_dir_x64" "$install_dir_x86"; do
  [ ! -e "$dir" ] || qb_fail "after uninstalling, $dir is still there: $(ls -A "$dir")"
done
for link in "${start_menu_links[@]}"; do [ ! -e "$link" ] || qb_fail "after uninstalling, $link is still there"; done
[ -z "$(uninstall_entries)" ] || qb_fail "after uninstalling, the uninstall entry is still there"
[ -z "$(machine_registry_mentions)" ] || qb_fail "after uninstalling, HKLM still names Quillbay: $(machine_registry_mentions)"
[ -z "$(user_registry_mentions)" ] || qb_fail "after uninstalling, HKCU names Quillbay: $(user_registry_mentions)"
echo "all package checks passed"
