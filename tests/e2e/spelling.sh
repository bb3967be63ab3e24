# Every word of the texts is spelled as en_US spells it, or stands in the word
# list of transliterated names and the program's own terms.
. "$(dirname "$0")/lib.bash"
TEXTS=$E2E/../../data/texts
command -v hunspell >/dev/null || { fail "hunspell is not installed (./install-deps.sh)"; finish; }
for f in "$TEXTS"/hexagrams/*.txt "$TEXTS"/messages.txt "$TEXTS"/reading.txt; do
  bad=$(sed '/^@@/d;/^#/d' "$f" | hunspell -d en_US -l | sort -u | grep -vxFf "$TEXTS/wordlist.txt" | tr '\n' ' ')
  [ -z "$bad" ] || fail "$(basename "$f"): misspelled: $bad"
done
finish
