#!/usr/bin/env bash
# Fails when the link graph of a configured build tree has a cycle (a library that, through its
# links, depends on itself): then a wrong include between two modules could never fail to link.
# Usage: scripts/check-library-graph.sh BUILD_DIR      (configures that tree again)
#        scripts/check-library-graph.sh --source SRC_DIR  (configures a scratch tree of its own, so a build
#                                                         or test run in another tree is left alone)
set -euo pipefail
usage="usage: scripts/check-library-graph.sh BUILD_DIR | --source SRC_DIR"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dot=$work/graph.dot
if [ "${1:-}" = "--source" ]; then
  src=${2:?$usage}
  cmake -S "$src" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release --graphviz="$dot" >"$work/configure.log" 2>&1 ||
    { cat "$work/configure.log" >&2; echo "library graph: the project does not configure" >&2; exit 1; }
else
  cmake --graphviz="$dot" "${1:?$usage}" >/dev/null
fi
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
