#!/usr/bin/env bash
# Fails when a source file includes a header from a layer above its own.
# Layers, lowest first: base, render, catalogue, document, output, dialogs,
# view, app; resources (the artwork) sits just above base.
set -euo pipefail
cd "$(dirname "$0")/.."

declare -A allowed=(
  [base]="base"
  [resources]="base resources"
  [render]="base render"
  [catalogue]="base render catalogue"
  [document]="base render catalogue document"
  [output]="base render catalogue document output"
  [dialogs]="base resources render catalogue document dialogs"
  [view]="base resources render catalogue document output dialogs view"
  [app]="base resources render catalogue document output dialogs view app"
)

status=0
for layer in "${!allowed[@]}"; do
  [ -d "$layer" ] || continue
  while IFS=: read -r file line include; do
    target=${include#*\"}
    target=${target%%/*}
    case " ${allowed[$layer]} " in
      *" $target "*) ;;
      *) echo "$file:$line: $layer includes $target: ${include}"; status=1 ;;
    esac
  done < <(grep -rnE '^\s*#\s*include\s+"[a-z]+/' "$layer" --include='*.h' --include='*.cpp' || true)
done
[ $status -eq 0 ] && echo "layers: no include runs up the layers"
exit $status
