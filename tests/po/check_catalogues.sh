#!/bin/bash
# Each language of po/LINGUAS: its catalogue holds every text of the template, translated, none fuzzy, none
# left over, and msgfmt accepts it with the build's checks. Fails naming the language and what is wrong.
# usage: check_catalogues.sh <po folder> <domain>
set -u
po=$1
domain=$2
status=0
while read -r language; do
  case $language in ''|'#'*) continue ;; esac
  catalogue=$po/$language.po
  if ! msgcmp "$catalogue" "$po/$domain.pot" 2>/tmp/msgcmp.$$; then
    echo "$language: does not match the template:"; cat /tmp/msgcmp.$$; status=1
  fi
  untranslated=$(msgattrib --untranslated --no-obsolete "$catalogue" | grep -c '^msgid ' || true)
  fuzzy=$(msgattrib --only-fuzzy --no-obsolete "$catalogue" | grep -c '^msgid ' || true)
  obsolete=$(msgattrib --only-obsolete "$catalogue" | grep -c '^#~ msgid ' || true)
  # msgattrib prints the header as an entry when it prints anything.
  [ "$untranslated" -gt 1 ] && { echo "$language: $((untranslated - 1)) texts untranslated"; status=1; }
  [ "$fuzzy" -gt 1 ] && { echo "$language: $((fuzzy - 1)) texts fuzzy"; status=1; }
  [ "$obsolete" -gt 0 ] && { echo "$language: $obsolete texts no longer in the template"; status=1; }
  if ! msgfmt -c --check-accelerators='&' -o /dev/null "$catalogue"; then
    echo "$language: refused by msgfmt -c"; status=1
  fi
done < "$po/LINGUAS"
rm -f /tmp/msgcmp.$$
exit $status
