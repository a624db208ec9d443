#!/usr/bin/env bash
# The bash completion of mzr against the built program: commands, models, the setting names of
# a file's model and of a model given to `new`. Usage: completion_test.sh COMPLETION MZR
set -euo pipefail
completion=$1
mzr_dir=$(cd "$(dirname "$2")" && pwd)
export PATH="$mzr_dir:$PATH"
# compopt only works while readline completes; outside it the script must still answer.
# shellcheck disable=SC1090
source "$completion"

work=$(mktemp -d)
trap 'rm -rf -- "$work"' EXIT
mzr new MZR-A01 -o "$work/a01.mzr" >/dev/null

failures=0
# expect "WORDS TYPED" WORD... : every WORD is among the completions of the last word.
expect() {
    local typed=$1
    shift
    read -r -a COMP_WORDS <<<"$typed"
    if [[ $typed == *" " ]]; then
        COMP_WORDS+=("")
    fi
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _mzr 2>/dev/null || true
    local want
    for want in "$@"; do
        if ! printf '%s\n' "${COMPREPLY[@]}" | grep -qxF -- "$want"; then
            echo "FAIL: '$typed' does not offer '$want'; it offers: ${COMPREPLY[*]}"
            failures=$((failures + 1))
        fi
    done
}
expect_none() {
    local typed=$1
    read -r -a COMP_WORDS <<<"$typed"
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _mzr 2>/dev/null || true
    if [ ${#COMPREPLY[@]} -ne 0 ]; then
        echo "FAIL: '$typed' offers ${COMPREPLY[*]}"
        failures=$((failures + 1))
    fi
}

expect "mzr " models new show set report download upload status fault reset config simulate
expect "mzr re" report reset
expect "mzr --trace st" status
expect "mzr upload MZR-A" MZR-A01 MZR-AB01 MZR-AB02 MZR-ACD01 MZR-AEF01
expect "mzr fault " read clear
expect "mzr fault read MZR-P" MZR-P01
expect "mzr set $work/a01.mzr tocr" tocrCurve= tocrPickup= tocrTimeDial= tocrDtTime=
expect "mzr set $work/a01.mzr ts" "tsContact[1]=" "tsReset[5]="
expect "mzr new MZR-P01 -o x.mzr " frequency=
expect_none "mzr set $work/a01.mzr nosuchsetting"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "completion: every case offered"
