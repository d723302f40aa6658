# Changes a tar archive, plain or compressed, through a copy beside it:
#
#   sh tar_change.sh PROGRAM add|move|delete ARCHIVE NAME...
#
# PROGRAM is "tar" for a plain tar, else the compressor (gzip, bzip2, xz,
# zstd), which decompresses with -d and compresses its input to its output.
# The copy is changed and renamed over the archive only when every step
# succeeded, so that a failure, a Cancel or a kill part way leaves the archive
# as it was. The copy keeps the archive's mode, owner and group; a new archive
# gets the mode tar gives a new file. add and move replace what the archive
# holds: each name given, and each file and folder below a folder given, is
# deleted from the copy before the files are appended, so that adding a folder
# again leaves one copy of each file. move removes the files once the archive
# holds them.

prog=$1 op=$2 f=$3
shift 3

. "${0%/*}/work_beside.sh"
follow_archive_link
work_beside
t=$d/t  # the tar that is changed
n=$d/n  # the compressed result

if [ -e "$f" ]; then
  if [ "$prog" = tar ]; then
    cp -- "$f" "$t" || exit
  else
    "$prog" -d <"$f" >"$t" || exit
  fi
fi

case $op in
  add | move)
    # find names each file once, a folder's own files included, and follows
    # no link; a name the archive does not hold is no failure. What is added
    # may hold the working copy and the archive: neither goes in, as tar
    # leaves out the archive it writes in place. The archive is left out by
    # the names find gives it ($x), never by a pattern.
    x=$d/x
    : >"$x"
    if [ -e "$t" ]; then
      printf '%s\0' "$@" | find -files0-from - -print0 -samefile "$f" -fprint0 "$x" 2>/dev/null |
        xargs -0r tar --delete --no-recursion -f "$t" -- 2>/dev/null
    fi
    tar -rvf "$t" --exclude="$w" --no-wildcards --anchored --null --exclude-from="$x" -- "$@" ||
      exit
    ;;
  delete)
    tar --delete --no-recursion -vf "$t" -- "$@" || exit
    ;;
  *)
    echo "tar_change.sh: unknown change $op" >&2
    exit 2
    ;;
esac

if [ "$prog" = tar ]; then
  put_in_place "$t" || exit
else
  "$prog" <"$t" >"$n" && put_in_place "$n" || exit
fi
[ "$op" != move ] || rm -r -- "$@"
