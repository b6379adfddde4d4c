#!/usr/bin/env bash
# Fails when the link graph of a configured build tree has a cycle (a library that, through its
# links, depends on itself): then a wrong include between two modules could never fail to link.
# Usage: scripts/check-library-graph.sh BUILD_DIR
set -euo pipefail
build=${1:?usage: scripts/check-library-graph.sh BUILD_DIR}
dot=$(mktemp -d)/graph.dot
trap 'rm -rf "$(dirname "$dot")"' EXIT
cmake --graphviz="$dot" "$build" >/dev/null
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
