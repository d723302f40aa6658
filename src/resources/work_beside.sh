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

# `work_beside` makes the directory the copy of the archive $f is written in,
# $d, hidden and named with the process id, and removes it when the script
# ends or is ended; $w is its name, for the archivers to leave out when what
# is added holds it. A directory that a killed change left beside the archive
# is removed by the next change of the same archive, once its process has
# ended.
work_beside() {
  case $f in */*) at=${f%/*}/ ;; *) at= ;; esac
  for old in "$at.${f##*/}".qxtmp.*.~qx; do
    pid=${old##*.qxtmp.}
    pid=${pid%.~qx}
    case $pid in '' | *[!0-9]*) continue ;; esac
    [ -d "$old" ] || continue
    [ "$pid" != $$ ] && [ -d "/proc/$pid" ] || rm -rf -- "$old"
  done
  w=.${f##*/}.qxtmp.$$.~qx
  d=$at$w
  mkdir -m 700 -- "$d" || exit
  trap 'rm -rf -- "$d"' 0
  trap 'exit 129' 1
  trap 'exit 130' 2
  trap 'exit 143' 15
}

# `put_in_place NEW` renames NEW over the archive $f, with the archive's mode,
# owner and group when there is one; a new archive keeps the mode it was made
# with.
put_in_place() {
  if [ -e "$f" ]; then
    chown --reference="$f" -- "$1" 2>/dev/null
    chmod --reference="$f" -- "$1" || return
  fi
  mv -f -- "$1" "$f"
}
