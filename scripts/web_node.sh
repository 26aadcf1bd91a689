# Sourced by the web build's browser test and benchmark, from the repository's folder: builds the
# page when there is none, and installs puppeteer-core (npm, at the version
# web/test/package-lock.json names; it downloads no browser) into build-web/node, again only when
# the lock file changed. Leaves the folder of its modules in $web_node_modules.
[ -f build-web/index.html ] || bash scripts/web.sh --build
node_dir=build-web/node
if [ ! -d "$node_dir/node_modules/puppeteer-core" ] || ! cmp -s web/test/package-lock.json "$node_dir/package-lock.json"; then
  mkdir -p "$node_dir"
  cp web/test/package.json web/test/package-lock.json "$node_dir/"
  (cd "$node_dir" && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
fi
web_node_modules="$PWD/$node_dir/node_modules"
