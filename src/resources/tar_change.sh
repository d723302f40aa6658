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
work_beside "$f"
t=$d/t  # the tar that is changed
n=$d/n  # the compressed result

if [ -e "$f" ]; then
  if [ "$prog" = tar ]; then
    cp -p -- "$f" "$t" || exit
  else
    cp -p --attributes-only -- "$f" "$n" && "$prog" -d <"$f" >"$t" || exit
  fi
fi

case $op in
  add | move)
    # find names each file once, a folder's own files included, and follows
    # no link; a name the archive does not hold is no failure.
    if [ -e "$t" ]; then
      printf '%s\0' "$@" | find -files0-from - -print0 2>/dev/null |
        xargs -0r tar --delete --no-recursion -f "$t" -- 2>/dev/null
    fi
    tar -rvf "$t" -- "$@" || exit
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
  mv -f -- "$t" "$f" || exit
else
  "$prog" <"$t" >"$n" && mv -f -- "$n" "$f" || exit
fi
[ "$op" != move ] || rm -r -- "$@"
