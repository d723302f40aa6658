# What the build makes for the desktop, checked with the desktop's own
# validators: the .desktop entry, the AppStream data, the icons and the man page.
source "$(dirname "$0")/sandbox.bash"
share="$(dirname "$QX")/../share"

for tool in desktop-file-validate appstreamcli groff; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/setup.sh installs it)"
done

desktop-file-validate "$share/applications/qx.desktop" || fail "the .desktop entry is not valid"
mime="$(sed -n 's/^MimeType=//p' "$share/applications/qx.desktop")"
for type in application/zip application/x-7z-compressed application/x-compressed-tar \
  application/x-xz-compressed-tar application/vnd.rar application/vnd.debian.binary-package; do
  case ";$mime" in *";$type;"*) ;; *) fail "the .desktop entry does not offer $type" ;; esac
done

appstreamcli validate --no-net "$share"/metainfo/*.metainfo.xml || fail "AppStream data not valid"

for size in 16 22 24 32 48 64 128 256; do
  icon="$share/icons/hicolor/${size}x${size}/apps/qx.png"
  file "$icon" | grep -q "PNG image data, $size x $size," || fail "icon $icon: $(file "$icon")"
done

# groff -ww warns of every questionable construct; the page must give none.
zcat "$share/man/man1/qx.1.gz" > qx.1
warnings="$(groff -ww -man -Tutf8 -z qx.1 2>&1)"
[ -z "$warnings" ] || fail "groff warns: $warnings"
page="$(MANWIDTH=80 man -l qx.1 2>/dev/null | col -b)"
for text in "qx --list" "qx --unlock" "secure.conf" "DPATH" "QX_PASSWORD" "XDG_CONFIG_HOME" "QX.INI" "ARCHIVER.BB2"; do
  case "$page" in *"$text"*) ;; *) fail "the man page does not mention $text" ;; esac
done
