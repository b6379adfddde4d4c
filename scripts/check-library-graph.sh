#!/usr/bin/env bash
# Fails when the link graph of a configured build tree has a cycle (a library that, through its
# links, depends on itself): then a wrong include between two modules could never fail to link.
# Also fails when a file of a library's folder includes a header of another library's folder that the
# library does not link, directly or through others: a header-only include from a higher (or unrelated)
# library would otherwise build unnoticed.
# Usage: scripts/check-library-graph.sh BUILD_DIR      (configures that tree again)
#        scripts/check-library-graph.sh --source SRC_DIR  (configures a scratch tree of its own, so a build
#                                                         or test run in another tree is left alone)
set -euo pipefail
usage="usage: scripts/check-library-graph.sh BUILD_DIR | --source SRC_DIR"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dot=$work/graph.dot
if [ "${1:-}" = "--source" ]; then
  src=$(cd "${2:?$usage}" && pwd)
  cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release --graphviz="$dot" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; echo "library graph: the project does not configure" >&2; exit 1; }
  folders=$work/build/library-folders.txt
else
  build=$(cd "${1:?$usage}" && pwd)
  cmake --graphviz="$dot" "$build" >/dev/null
  folders=$build/library-folders.txt
  src=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
fi
[ -s "$folders" ] || { echo "library graph: $folders is missing" >&2; exit 1; }
# Edges are lines like:  "node30" -> "node7"  // game_gameplay -> engine_core
awk '
  / -> / && /\/\// {
    split($0, parts, "// "); split(parts[2], names, " -> ")
    from = names[1]; to = names[2]
    edges[from] = edges[from] " " to; nodes[from] = 1; nodes[to] = 1
  }
  function visit(n,    i, list, count, m) {
    state[n] = 1; stack[++depth] = n
    count = split(edges[n], list, " ")
    for (i = 1; i <= count; i++) {
      m = list[i]
      if (state[m] == 1) {
        path = m
        for (j = depth; j >= 1 && stack[j] != m; j--) path = stack[j] " -> " path
        print "library cycle: " m " -> " path
        found = 1
      } else if (state[m] == 0) visit(m)
    }
    state[n] = 2; depth--
  }
  END {
    for (n in nodes) if (state[n] == 0) visit(n)
    if (found) exit 1
    print "library graph: no cycle among " length(nodes) " targets"
  }' "$dot"

# Every quoted include of engine/ or game/ in the files right inside a library's folder, as
# "FOLDER INCLUDED_FOLDER FILE".
includes=$work/includes.txt
(cd "$src" && awk '{ print $2 }' "$folders" | sort -u | while read -r folder; do
  for f in "$folder"/*.h "$folder"/*.cpp; do
    [ -f "$f" ] || continue
    sed -n 's@^[[:space:]]*#[[:space:]]*include[[:space:]]*"\(\(engine\|game\)/.*\)/[^/"]*".*@\1@p' "$f" |
      sort -u | while read -r included; do echo "$folder $included $f"; done
  done
done) >"$includes"
awk '
  FILENAME == ARGV[1] {
    if (/ -> / && /\/\//) { split($0, parts, "// "); split(parts[2], names, " -> "); edges[names[1]] = edges[names[1]] " " names[2] }
    next
  }
  FILENAME == ARGV[2] { libs[$2] = libs[$2] " " $1; owner[$1] = $2; next }
  function reach(n,    i, list, count) {
    if (n in seen) return
    seen[n] = 1
    if (n in owner) allowed[owner[n]] = 1
    count = split(edges[n], list, " ")
    for (i = 1; i <= count; i++) reach(list[i])
  }
  {
    folder = $1; included = $2; file = $3
    if (folder == included || !(included in libs)) next
    if (!(folder in done)) {
      delete seen; delete allowed
      count = split(libs[folder], list, " ")
      for (i = 1; i <= count; i++) reach(list[i])
      for (f in allowed) may[folder, f] = 1
      done[folder] = 1
    }
    if (!((folder, included) in may)) {
      print "library graph: " file " includes a header of " included "/, whose library" \
            " its own (" substr(libs[folder], 2) ") does not link"
      bad = 1
    }
  }
  END {
    if (bad) exit 1
    print "library graph: every include stays within what its library links"
  }' "$dot" "$folders" "$includes"
