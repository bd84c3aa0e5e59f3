#!/bin/sh
# Writes the translation template, po/zorbel.pot (or the file named as the
# first argument), from the texts marked in the code: the game's calls
# Tr, TrN, TrC and TrNoop (game/words.h), the web page's _() (its messages
# for browsers that cannot run the game), the desktop entry and the
# AppStream description. Run it after changing a marked text, then bring
# each language up to date with `msgmerge --update po/LL.po po/zorbel.pot`.
set -eu
top=$(cd "$(dirname "$0")/.." && pwd)
out=${1:-$top/po/zorbel.pot}
cd "$top"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
common="--from-code=UTF-8 --add-location=file --add-comments=TRANSLATORS: --sort-by-file --package-name=Zorbel --msgid-bugs-address=zorbel@quillon-games.example"
# shellcheck disable=SC2086
xgettext $common -L C++ -k -kTr -kTrN:1,2 -kTrC:1c,2 -kTrNoop -o "$tmp/code.pot" game/*.cpp game/*.h
# shellcheck disable=SC2086
xgettext $common -L JavaScript -k -k_ -o "$tmp/page.pot" host/web/page/boot.js
# shellcheck disable=SC2086
xgettext $common -o "$tmp/desktop.pot" dist/example.quillon_games.zorbel.desktop
# The description keeps its version placeholder out of the texts.
cp dist/example.quillon_games.zorbel.metainfo.xml.in "$tmp/example.quillon_games.zorbel.metainfo.xml"
# shellcheck disable=SC2086
(cd "$tmp" && xgettext $common -o metainfo.pot example.quillon_games.zorbel.metainfo.xml)
sed -i 's|#: example.quillon_games.zorbel.metainfo.xml|#: dist/example.quillon_games.zorbel.metainfo.xml.in|' "$tmp/metainfo.pot"
msgcat --use-first -o "$tmp/all.pot" "$tmp/code.pot" "$tmp/page.pot" "$tmp/desktop.pot" "$tmp/metainfo.pot"
# The template says its texts are UTF-8 (msgcat writes that already), so
# that msginit reads "…" and the like whatever the translator's locale; it
# carries no creation date, so that it only changes with the texts.
sed -e '1,/^$/{/^"POT-Creation-Date:/d}' "$tmp/all.pot" > "$out"
