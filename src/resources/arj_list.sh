# Lists an arj archive for the ARJ entry:
#
#   sh arj_list.sh ARCHIVE
#
# "arj v" prints each member's path on a line of its own, its sizes, date and
# time on the next, and a hard link's target on a later line ("HardLink ->
# target"). This writes one line a member, between arj's lines of dashes:
#
#   KIND ORIGINAL COMPRESSED DATE TIME NAME[ link to TARGET]
#
# KIND is "h" for a hard link, else "-"; a "\" in a name is written "\\".
# The list ends with arj's exit code, which the last line brings.
{ arj v -- "$1"; echo "$?"; } | awk '
  function flush() {
    if (line != "") print (target == "" ? "- " line : "h " line " link to " target)
    line = ""
    target = ""
  }
  function escaped(text) {
    gsub(/\\/, "&&", text)
    return text
  }
  { code = $0 }
  /^------------ / { flush(); print; next }
  /^[0-9]+\) / { flush(); name = escaped(substr($0, index($0, ") ") + 2)); k = NR; next }
  k && NR == k + 1 { line = $3 " " $4 " " $6 " " $7 " " name; k = 0; next }
  /^ +HardLink -> / { target = escaped(substr($0, index($0, "-> ") + 3)); next }
  END { flush(); exit code }
'
