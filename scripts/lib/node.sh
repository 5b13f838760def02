# shellcheck shell=bash
# node and npm for the scripts of the browser build, sourced from the source folder. node (with
# npm) may come from Debian's packages or from node's own installer, which holds npm: what is
# on the PATH is taken, and Debian's package is installed only when it is missing.

# need_node [npm]: node, and npm too when asked.
need_node() {
  command -v node >/dev/null || scripts/install-deps nodejs
  if [ "${1:-}" = npm ]; then
    command -v npm >/dev/null || scripts/install-deps npm
  fi
}

# npm_ci FOLDER: the folder's node modules, exactly as its package-lock.json gives them.
npm_ci() {
  (cd "$1" && npm ci --no-audit --no-fund --loglevel=error >/dev/null)
}

# emscripten's own scripts need node's modules where Debian keeps them, whichever node runs.
debian_node_modules() {
  export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
}
