#!/usr/bin/env bash
# Checks an installed tree (a DESTDIR install or an unpacked package) under ROOT/usr: the file
# list, the desktop entry and the MIME type by their validators, the man pages, and that both
# programs answer --help and --version. Usage: check_tree.sh ROOT FILE-LIST
set -euo pipefail
root=$1
expected=$2
fail() {
    echo "check_tree: $*" >&2
    exit 1
}

actual=$(cd "$root" && find . -type f -o -type l | sort)
if ! diff <(sort "$expected") <(printf '%s\n' "$actual"); then
    fail "the installed files differ from $expected (< expected, > installed)"
fi

desktop-file-validate "$root/usr/share/applications/setmzr.desktop" ||
    fail "the desktop entry is not valid"
grep -qx 'MimeType=application/x-mzr-settings;' "$root/usr/share/applications/setmzr.desktop" ||
    fail "the desktop entry does not open .mzr files"
mime=$root/usr/share/mime/packages/setmzr.xml
xmllint --noout "$mime" || fail "the MIME type is not well-formed XML"
ns='http://www.freedesktop.org/standards/shared-mime-info'
glob=$(xmllint --xpath "string(//*[local-name()='mime-type' and namespace-uri()='$ns'][@type='application/x-mzr-settings']/*[local-name()='glob']/@pattern)" "$mime")
[ "$glob" = "*.mzr" ] || fail "the MIME type's glob is '$glob', not '*.mzr'"

for page in mzr setmzr; do
    zcat "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH ${page^^} 1" ||
        fail "the man page of $page has no title line"
done
# mzr's page is made from its help: every command is in it.
for command in models new show set report download upload status fault reset config simulate; do
    zcat "$root/usr/share/man/man1/mzr.1.gz" | grep -qx "\.SS $command" ||
        fail "the man page of mzr lacks the command $command"
done

for program in mzr setmzr; do
    version=$(QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --version) ||
        fail "$program --version failed"
    [[ $version == "$program "[0-9]* ]] || fail "$program --version says '$version'"
    QT_QPA_PLATFORM=offscreen "$root/usr/bin/$program" --help | grep -q "usage: $program" ||
        fail "$program --help shows no usage"
done
# The installed mzr finds its PDF module in the installed library folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$root/usr/bin/mzr" new MZR-A01 -o "$scratch/a01.mzr" >/dev/null || fail "mzr new failed"
"$root/usr/bin/mzr" report "$scratch/a01.mzr" --pdf "$scratch/a01.pdf" ||
    fail "the installed mzr wrote no PDF"
[ "$(head -c 5 "$scratch/a01.pdf")" = "%PDF-" ] || fail "the installed mzr's PDF is no PDF"
echo "check_tree: $root holds the $(wc -l <"$expected") files, valid and answering"
