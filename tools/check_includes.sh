#!/usr/bin/env bash
# Keeps the house acyclic, in two rules.
#
# Floors: every source file may include only headers of floors below its own (or of its own
# folder), never one above, nor one of a sibling on the same floor.
#   floor 0  shared/, the generated texts.h
#   floor 1  text/
#   floor 2  platform/
#   floor 3  engine/common.h, engine/memory/
#   floor 4  engine/io/, engine/data/ (siblings: data sources read as records)
#   floor 5  engine/layout/
#   floor 6  engine/script/, engine/print/ (siblings)
#   floor 7  engine/driver/
#   floor 8  render/ (a library of the programs: it includes text/ and platform/ only, and the
#            engine never includes it)
#   floor 9  preview/ (render/, the engine, platform/, text/, shared/; only programs include it)
#   floor 10 launcher/, tools/, bench/, tests/ (programs; they may include anything below)
#
# Circles: a module is a .h with its .cpp; module A depends on B when A's .h or .cpp includes
# B's .h. No module may depend on itself through others, inside a folder or across folders.
# Each circle found is printed with its modules in order.
#
# Exceptions: none.
set -euo pipefail
root="${1:-$(dirname "$0")/..}"
cd "$root"

# The floor and the group of a path (file or header); the group tells siblings apart.
place() {
  case "$1" in
    shared/* | texts.h) echo "0 shared" ;;
    text/*) echo "1 text" ;;
    platform/*) echo "2 platform" ;;
    engine/common.h | engine/memory/*) echo "3 memory" ;;
    engine/io/*) echo "4 io" ;;
    engine/data/*) echo "4 data" ;;
    engine/layout/*) echo "5 layout" ;;
    engine/script/*) echo "6 script" ;;
    engine/print/*) echo "6 print" ;;
    engine/driver/*) echo "7 driver" ;;
    render/*) echo "8 render" ;;
    preview/*) echo "9 preview" ;;
    *) echo "10 program" ;;
  esac
}
readonly program_floor=10

folders=()
for folder in shared text platform engine render preview launcher tools bench tests; do
  [[ -d $folder ]] && folders+=("$folder")
done

status=0
edges=""
while IFS= read -r file; do
  read -r floor group < <(place "$file")
  module="${file%.*}"
  while IFS= read -r header; do
    read -r hfloor hgroup < <(place "$header")
    if ((hfloor > floor)) ||
      { ((hfloor == floor)) && [[ $hgroup != "$group" ]] && ((floor < program_floor)); }; then
      echo "$file: includes $header (floor $hfloor $hgroup, above or beside floor $floor $group)"
      status=1
    elif [[ $group == render && $hgroup != render && $hgroup != text && $hgroup != platform ]]; then
      echo "$file: includes $header (render/ includes only text/ and platform/)"
      status=1
    fi
    if [[ $header == *.h && -f $header && ${header%.h} != "$module" ]]; then
      edges+="$module ${header%.h}"$'\n'
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
done < <(find "${folders[@]}" \( -name '*.h' -o -name '*.cpp' \) -type f | sort)

# The circles: the strongly connected components of the module graph (Tarjan), and in each, the
# shortest circle through every module that no circle printed before passes through.
circles=$(printf '%s' "$edges" | sort -u | awk '
  function connect(v,    i, w) {
    order[v] = low[v] = ++counter
    stack[++depth] = v
    on_stack[v] = 1
    for (i = 1; i <= out[v]; i++) {
      w = next_of[v, i]
      if (!(w in order)) {
        connect(w)
        if (low[w] < low[v]) low[v] = low[w]
      } else if (on_stack[w] && order[w] < low[v]) {
        low[v] = order[w]
      }
    }
    if (low[v] == order[v]) {
      ++components
      do {
        w = stack[depth--]
        on_stack[w] = 0
        component[w] = components
        members[components]++
      } while (w != v)
    }
  }
  # Prints the shortest circle from v back to v inside its component, breadth first.
  function circle_through(v,    head, tail, queue, from, u, w, i, path, seen) {
    head = 1
    tail = 0
    for (i = 1; i <= out[v]; i++) {
      w = next_of[v, i]
      if (component[w] != component[v] || (w in seen)) continue
      seen[w] = 1
      from[w] = v
      queue[++tail] = w
    }
    while (head <= tail) {
      u = queue[head++]
      for (i = 1; i <= out[u]; i++) {
        w = next_of[u, i]
        if (w == v) {
          path = v
          covered[v] = 1
          while (u != v) {
            path = u " -> " path
            covered[u] = 1
            u = from[u]
          }
          print "circle: " v " -> " path
          return
        }
        if (component[w] != component[v] || (w in seen)) continue
        seen[w] = 1
        from[w] = u
        queue[++tail] = w
      }
    }
  }
  {
    # The edges come sorted, so the modules that include others come in the order of their names.
    if (!($1 in out)) nodes[++count] = $1
    next_of[$1, ++out[$1]] = $2
  }
  END {
    for (i = 1; i <= count; i++) if (!(nodes[i] in order)) connect(nodes[i])
    for (i = 1; i <= count; i++) {
      v = nodes[i]
      if (members[component[v]] > 1 && !(v in covered)) circle_through(v)
    }
  }')
if [[ -n $circles ]]; then
  echo "$circles"
  status=1
fi
exit $status
