# Sourced by the scripts that change an archive through a copy beside it.
#
# `follow_archive_link` sets f to the file the archive $f names through a
# link, so that the change reaches that file, as an archiver writing in place
# reaches it, and the link stays a link.
follow_archive_link() {
  [ -L "$f" ] || return 0
  f=$(readlink -f -- "$f" && echo /) || exit
  f=${f%?/}
}

# `work_beside ARCHIVE` makes the directory the copy is written in, $d, named
# with the process id, and removes it when the script ends or is ended. A
# directory that a killed change left beside the archive is removed by the
# next change of the same archive, once its process has ended.
work_beside() {
  for old in "$1".qxtmp.*.~qx; do
    pid=${old##*.qxtmp.}
    pid=${pid%.~qx}
    case $pid in '' | *[!0-9]*) continue ;; esac
    [ -d "$old" ] || continue
    [ "$pid" != $$ ] && [ -d "/proc/$pid" ] || rm -rf -- "$old"
  done
  d=$1.qxtmp.$$.~qx
  mkdir -m 700 -- "$d" || exit
  trap 'rm -rf -- "$d"' 0
  trap 'exit 129' 1
  trap 'exit 130' 2
  trap 'exit 143' 15
}
