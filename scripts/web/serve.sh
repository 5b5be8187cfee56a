#!/usr/bin/env bash
# `make serve-web`: serves the built site on this machine only. PORT picks the port (8080).
set -euo pipefail
site="${1:?usage: serve.sh SITE_DIR}"
port="${PORT:-8080}"
if [ ! -f "$site/index.html" ]; then
  echo "serve-web: no site in $site; run make web first" >&2
  exit 1
fi
echo "Mathdrift: http://127.0.0.1:$port/  (Ctrl-C stops it)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$site"
