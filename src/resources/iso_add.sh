# Adds files to an ISO 9660 image, or makes a new one, with bsdtar:
#
#   sh iso_add.sh IMAGE NAME...
#
# bsdtar cannot add to an image: it writes a new one beside the old one with
# its members ("@image") and the files added, which replace members of the
# same name, and renames it over the old one only when it is whole. The new
# image holds the members alone: an image that boots (an El Torito boot
# record, which stands in sector 17) is refused rather than written back
# without it.

f=$1
shift
if [ -e "$f" ]; then
  if head -c 36864 -- "$f" | tail -c 2048 | grep -q 'EL TORITO'; then
    echo "$f boots: bsdtar would write it back without its boot record" >&2
    exit 1
  fi
  set -- "@$f" "$@"
fi
. "${0%/*}/work_beside.sh"
work_beside "$f"
bsdtar --format iso9660 -cvf "$d/i" -- "$@" && mv -f -- "$d/i" "$f"
