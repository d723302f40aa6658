# Adds files to an archive that bsdtar writes, or makes a new one:
#
#   sh bsdtar_add.sh iso|auto ARCHIVE NAME...
#
# "iso" writes an ISO 9660 image, "auto" the format bsdtar tells by the
# archive's extension. bsdtar cannot add to an archive: it writes a new one
# beside the old one with its members ("@archive") and the files added, and
# renames it over the old one only when it is whole. The new archive holds
# the members alone: an image that boots (an El Torito boot record, which
# stands in sector 17) is refused rather than written back without it. An
# image takes an added file in place of a member of the same name; other
# formats would store the name twice, so a name the archive holds already
# is refused.

format=$1 f=$2
shift 2
. "${0%/*}/work_beside.sh"
follow_archive_link
if [ -e "$f" ]; then
  if [ "$format" = iso ]; then
    if head -c 36864 -- "$f" | tail -c 2048 | grep -q 'EL TORITO'; then
      echo "$f boots: bsdtar would write it back without its boot record" >&2
      exit 1
    fi
  elif bsdtar -tf "$f" -- "$@" 2>/dev/null | grep -q .; then
    echo "$f holds a name to be added already: bsdtar would store it a second time" >&2
    exit 1
  fi
  set -- "@$f" "$@"
fi
work_beside "$f"
# The new archive's name keeps the extension, by which bsdtar tells the format.
n=$d/${f##*/}
if [ "$format" = iso ]; then
  bsdtar --format iso9660 -cvf "$n" -- "$@"
else
  bsdtar -cavf "$n" -- "$@"
fi && mv -f -- "$n" "$f"
