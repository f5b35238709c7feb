#!/usr/bin/env bash
# The desktop entry and the AppStream metadata validate. The one warning
# allowed is AppStream's wish for a reverse-DNS id, which needs a domain the
# project does not have.
#
#   metadata.sh SOURCE_DIR
set -uo pipefail
data=$1/data
failures=0

said=$(desktop-file-validate "$data/doromoka.desktop" 2>&1)
[ -z "$said" ] || { echo "desktop-file-validate: $said"; failures=$((failures + 1)); }

said=$(appstreamcli validate --pedantic --no-net --no-color "$data/doromoka.metainfo.xml" 2>&1 |
       grep -E '^[EWIP]:' | grep -v 'cid-desktopapp-is-not-rdns')
[ -z "$said" ] || { echo "appstreamcli: $said"; failures=$((failures + 1)); }

grep -q '<content_attribute id="violence-cartoon">moderate<' "$data/doromoka.metainfo.xml" ||
    { echo "the content rating is not moderate cartoon violence"; failures=$((failures + 1)); }
exit $failures
