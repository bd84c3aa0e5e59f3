#!/bin/sh
# The translations are complete and match the code:
#  * po/zorbel.pot is what scripts/po-template.sh writes from the marked
#    texts now (a text added or changed in the code without updating the
#    template fails here);
#  * every language of LINGUAS has its LL.po and every LL.po is listed;
#  * every LL.po holds every text of the template, each one translated,
#    none fuzzy, its formats matching the original (msgcmp, msgfmt --check).
set -u
top=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

sh "$top/scripts/po-template.sh" "$tmp/now.pot" || fail "scripts/po-template.sh did not run"
if ! diff -u "$top/po/zorbel.pot" "$tmp/now.pot" >"$tmp/diff"; then
  cat "$tmp/diff"
  fail "po/zorbel.pot does not match the texts marked in the code: run scripts/po-template.sh and msgmerge"
fi

langs=$(grep -v '^#' "$top/po/LINGUAS")
[ -n "$langs" ] || fail "po/LINGUAS lists no language"
for po in "$top"/po/*.po; do
  lang=$(basename "$po" .po)
  echo "$langs" | grep -qx "$lang" || fail "$lang.po is not listed in po/LINGUAS"
done
for lang in $langs; do
  po="$top/po/$lang.po"
  [ -f "$po" ] || { fail "po/LINGUAS lists $lang, but po/$lang.po is missing"; continue; }
  stats=$(LC_ALL=C msgfmt --check --statistics -o /dev/null "$po" 2>&1) || fail "$lang: msgfmt --check: $stats"
  echo "$lang: $stats"
  echo "$stats" | grep -Eq '^[0-9]+ translated messages?\.$' || fail "$lang: not every message translated ($stats)"
  msgcmp "$po" "$top/po/zorbel.pot" >"$tmp/cmp" 2>&1 || { cat "$tmp/cmp"; fail "$lang: misses texts of the template"; }
done
[ $failed -eq 0 ] && echo "every translation complete"
exit $failed
