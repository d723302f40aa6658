# Adds files to an archive that bsdtar writes, or makes a new one:
#
#   sh bsdtar_add.sh iso|auto ARCHIVE NAME...
#
# "iso" writes an ISO 9660 image, "auto" the format bsdtar tells by the
# archive's extension. bsdtar cannot add to an archive: it writes a new one
# beside the old one with its members ("@archive") and the files added, and
# renames it over the old one only when it is whole, with the old one's mode,
# owner and group. The new archive holds the members alone: an image that
# boots (an El Torito boot record, which stands in sector 17) is refused
# rather than written back without it; an image keeps its volume label. An
# image takes an added file in place of a member of the same name; other
# formats would store the name twice, so a name the archive holds already
# is refused, and so is a new archive of another format or compression than
# the old one (bsdtar writes tar where the extension names no format it
# writes), and so is an archive that lies in what is added to it.

format=$1 f=$2
shift 2
. "${0%/*}/work_beside.sh"
follow_archive_link

# The format and compression bsdtar reads in an archive.
kind() { bsdtar -tvvf "$1" 2>/dev/null | tail -n 1; }

label=
if [ -e "$f" ]; then
  # bsdtar reads the old archive while it writes: it cannot take it in too.
  if printf '%s\0' "$@" | find -files0-from - -samefile "$f" -print -quit 2>/dev/null |
    grep -q .; then
    echo "$f lies in what is to be added to it" >&2
    exit 1
  fi
  if [ "$format" = iso ]; then
    if head -c 36864 -- "$f" | tail -c 2048 | grep -q 'EL TORITO'; then
      echo "$f boots: bsdtar would write it back without its boot record" >&2
      exit 1
    fi
    # The volume label: 32 bytes at 40 into sector 16, padded with blanks.
    label=$(head -c 32840 -- "$f" | tail -c 32 | tr -d '\0')
    label=${label%"${label##*[! ]}"}
    case $label in *[!A-Za-z0-9_.\ -]*) label= ;; esac
  # Names are read as patterns: each is looked for as itself.
  elif printf '%s\0' "$@" | sed -z 's/[][*?\\]/\\&/g' |
    xargs -0 bsdtar -tf "$f" -- 2>/dev/null | grep -q .; then
    echo "$f holds a name to be added already: bsdtar would store it a second time" >&2
    exit 1
  fi
  set -- "@$f" "$@"
fi
work_beside
# The new archive's name keeps the extension, by which bsdtar tells the format.
n=$d/${f##*/}
if [ "$format" = iso ]; then
  bsdtar --format iso9660 ${label:+--options} ${label:+"iso9660:volume-id=$label"} \
    --exclude "$w" -cvf "$n" -- "$@"
else
  bsdtar --exclude "$w" -cavf "$n" -- "$@"
fi || exit
if [ -e "$f" ] && [ "$format" != iso ] && [ "$(kind "$f")" != "$(kind "$n")" ]; then
  echo "$f: bsdtar would write it as another kind of archive ($(kind "$n"))" >&2
  exit 1
fi
put_in_place "$n"
