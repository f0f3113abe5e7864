#!/bin/bash
# The build's msgfmt checks refuse a translation that drops or adds a printf directive or a '&' mnemonic.
# usage: broken_catalogues.sh <po folder>
set -u
po=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
refuse() {  # <what> <sed expression>
  sed "$2" "$po/de.po" > "$work/broken.po"
  if cmp -s "$po/de.po" "$work/broken.po"; then
    echo "$1: the edit changed nothing; the test is stale"; status=1; return
  fi
  if msgfmt -c --check-accelerators='&' -o "$work/broken.mo" "$work/broken.po" 2>/dev/null; then
    echo "$1: accepted"; status=1
  fi
}
refuse "a dropped directive" 's/^msgstr "Zeit: %s"$/msgstr "Zeit"/'
refuse "an added directive" 's/^msgstr "Platz %d"$/msgstr "Platz %d von %d"/'
refuse "a dropped mnemonic" 's/^msgstr "&Beenden\\tStrg+Q"$/msgstr "Beenden\\tStrg+Q"/'
refuse "a second mnemonic" 's/^msgstr "&Beenden\\tStrg+Q"$/msgstr "\&Be\&enden\\tStrg+Q"/'
exit $status
