#!/usr/bin/env bash
# Runs the package's postinst into a scratch root and checks what it leaves: the folders of the
# station group (2770, the top folder 2750), the password files 0660, files of earlier versions
# no longer readable by other accounts, and nothing changed through a link an operator planted.
# The group is the caller's own, so no group is added to the machine.
# Usage: scripts/check-postinst.sh [POSTINST]   (default packaging/debian/postinst)
set -euo pipefail
cd "$(dirname "$0")/.."
POSTINST=${1:-packaging/debian/postinst}

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
R=$TMP/root
TOP=$R/var/lib/tamsel
mkdir -p "$R/usr/share/tamsel/data" "$TOP/station/data" "$R/outside"
echo template > "$R/usr/share/tamsel/data/print.frf"
GROUP=$(id -gn)

sed -e "s|^TOP=/var/lib/tamsel\$|TOP=$TOP|" -e "s|^SHIPPED=/usr/share/tamsel/data\$|SHIPPED=$R/usr/share/tamsel/data|" \
    -e "s|^GROUP=tamsel\$|GROUP=$GROUP|" "$POSTINST" > "$TMP/postinst"
for v in "TOP=$TOP" "SHIPPED=$R/" "GROUP=$GROUP"; do
  grep -q "^$v" "$TMP/postinst" || { echo "check-postinst: cannot point $v at the scratch root" >&2; exit 1; }
done

fail() { echo "check-postinst: $*" >&2; exit 1; }
mode() { stat -c %a "$1"; }
expect() { [ "$(mode "$1")" = "$2" ] || fail "$1 is $(mode "$1"), not $2"; }

# What an earlier version left: files for every account, the password file in the top folder,
# and links an operator planted to files and folders elsewhere.
umask 002
chmod 2775 "$TOP" "$TOP/station" "$TOP/station/data"
echo "Login=pw" > "$TOP/IRpaswd.ini"
echo users > "$TOP/station/UserList.dat"
echo table > "$TOP/station/data/model.irl"
mkdir -p "$TOP/station/journal/old"
echo samples > "$TOP/station/journal/old/run.journal"
echo secret > "$R/outside/target"
chmod 0644 "$R/outside/target"
ln -s "$R/outside/target" "$TOP/station/data/stru.ssf"
ln -s "$R/outside" "$TOP/station/ParamBAK"
ln "$R/outside/target" "$TOP/station/data/hard" 2>/dev/null || true
# Earlier versions linked the shipped files into the data folder; an operator's own copy stays.
ln -s "$R/usr/share/tamsel/data/print.frf" "$TOP/station/data/print.frf"
echo "own template" > "$TOP/station/data/printcn.frf"

sh "$TMP/postinst" configure >/dev/null 2>"$TMP/said"
grep -q "ParamBAK is not a folder" "$TMP/said" || fail "the planted ParamBAK link was not reported"

expect "$TOP" 2750
for d in station station/data station/file system; do expect "$TOP/$d" 2770; done
# A link in place of a folder is neither followed nor replaced.
[ -L "$TOP/station/ParamBAK" ] || fail "the planted ParamBAK link is gone"
[ "$(stat -c %a "$R/outside")" != 2770 ] || fail "the folder behind a link was changed"
expect "$R/outside/target" 644
for f in station/UserList.dat system/IRpaswd.ini; do expect "$TOP/$f" 660; done
for f in station/data/model.irl station/journal/old/run.journal; do expect "$TOP/$f" 660; done
expect "$TOP/station/journal/old" 2770
[ ! -e "$TOP/IRpaswd.ini" ] || fail "the old password file stayed after its move"
[ "$(cat "$TOP/system/IRpaswd.ini")" = "Login=pw" ] || fail "the moved password file differs"
[ ! -L "$TOP/station/data/print.frf" ] || fail "the link of an earlier version to the shipped template stayed"
[ "$(cat "$TOP/station/data/printcn.frf")" = "own template" ] || fail "the operator's own template was touched"
[ "$(cat "$R/usr/share/tamsel/data/print.frf")" = template ] || fail "the shipped template changed"

# Run again (an upgrade): the same modes, nothing lost.
sh "$TMP/postinst" configure >/dev/null 2>&1
expect "$TOP/system/IRpaswd.ini" 660
[ "$(cat "$TOP/system/IRpaswd.ini")" = "Login=pw" ] || fail "the password file changed on the second run"
echo "check-postinst: modes as they should be, no links to the shipped data"
