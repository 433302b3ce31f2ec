#!/usr/bin/env bash
# Runs the completion function as bash would and checks what it offers.
set -uo pipefail
program=$1
completion=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
touch "$work/sunset.vormica" "$work/notes.txt" "$work/skin.png" "$work/cut.svg"
mkdir "$work/designs"
cd "$work" || exit 1

# shellcheck disable=SC1091
source /usr/share/bash-completion/bash_completion
# shellcheck disable=SC1090
source "$completion"

complete_line() {
    COMP_LINE=$1
    COMP_POINT=${#COMP_LINE}
    read -r -a COMP_WORDS <<<"$COMP_LINE"
    [[ $COMP_LINE == *" " ]] && COMP_WORDS+=("")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _vormica vormica "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

failures=0
expect() {
    local line=$1 expected=$2 got
    got=$(complete_line "$line" | tr '\n' ' ')
    if [[ $got != "$expected" ]]; then
        echo "completing '$line': expected '$expected', got '$got'"
        failures=$((failures + 1))
    fi
}

options=$("$program" --help | grep -o -- '--[a-z][a-z0-9-]*' | sort -u | tr '\n' ' ')
expect "vormica --" "$options"
expect "vormica " "designs sunset.vormica "
expect "vormica --print " "designs sunset.vormica "
expect "vormica --export " "cut.svg designs skin.png "
expect "vormica --export skin.png sunset.vormica --dpi " " "
expect "vormica --export skin.png " "designs sunset.vormica "
expect "vormica --print-to printer.pdf " "designs sunset.vormica "
exit $((failures > 0))
