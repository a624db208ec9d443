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
# `mzr config` lists the keys of a settings file of this test's own, never the user's.
export XDG_CONFIG_HOME="$work/config"
mzr new MZR-A01 -o "$work/a01.mzr" >/dev/null

failures=0
# complete "WORDS TYPED": COMPREPLY as bash fills it when Tab is pressed after the words (a
# trailing blank starts a new, empty word).
complete_typed() {
    local typed=$1
    read -r -a COMP_WORDS <<<"$typed"
    if [[ $typed == *" " ]]; then
        COMP_WORDS+=("")
    fi
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMPREPLY=()
    _mzr 2>/dev/null || true
}
# expect "WORDS TYPED" WORD... : every WORD is among the completions of the last word.
expect() {
    local typed=$1
    shift
    complete_typed "$typed"
    local want
    for want in "$@"; do
        if ! printf '%s\n' "${COMPREPLY[@]}" | grep -qxF -- "$want"; then
            echo "FAIL: '$typed' does not offer '$want'; it offers: ${COMPREPLY[*]}"
            failures=$((failures + 1))
        fi
    done
}
# expect_absent "WORDS TYPED" WORD... : no WORD is among the completions.
expect_absent() {
    local typed=$1
    shift
    complete_typed "$typed"
    local unwanted
    for unwanted in "$@"; do
        if printf '%s\n' "${COMPREPLY[@]}" | grep -qxF -- "$unwanted"; then
            echo "FAIL: '$typed' offers '$unwanted'"
            failures=$((failures + 1))
        fi
    done
}
expect_none() {
    local typed=$1
    complete_typed "$typed"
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
# Each command's own options, and only those.
expect "mzr download $work/a01.mzr --" --port --address --yes --before --verify --record
expect_absent "mzr download $work/a01.mzr --" --pdf --json --output
expect "mzr report $work/a01.mzr -" -o --output --pdf
expect_absent "mzr report $work/a01.mzr -" --port --yes
expect "mzr upload MZR-A01 -" -o --output --port --address --force
expect "mzr scan --" --reply-window --thorough --first
# A key with a blank is one word, quoted as the shell reads it back.
expect "mzr config COMM/Sl" 'COMM/Slave\ Address'
# A word typed with the shell's quoting, which the words split by blanks above cannot carry.
# In a word opened with a quote the quote holds the blank.
for typed in 'COMM/Slave\ A:COMM/Slave\ Address' '"COMM/Sla:COMM/Slave Address'; do
    COMP_WORDS=(mzr config "${typed%%:*}")
    COMP_CWORD=2
    COMPREPLY=()
    _mzr 2>/dev/null || true
    if [[ "${COMPREPLY[*]}" != "${typed#*:}" ]]; then
        echo "FAIL: '${typed%%:*}' offers: ${COMPREPLY[*]}"
        failures=$((failures + 1))
    fi
done
expect "mzr config " COMM/ComPort 'COMM/Slave\ Address' COMM/Device AutoTest/Auto Relay/TYPE
# The value of an option: a device path after --port, a folder after --record.
mkdir "$work/records"
expect "mzr download $work/a01.mzr --verify --record $work/rec" "$work/records"

if [ "$failures" -ne 0 ]; then
    exit 1
fi
echo "completion: every case offered"
