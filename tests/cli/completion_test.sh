#!/usr/bin/env bash
# The bash completion, driven as bash drives it (COMP_WORDS, COMP_CWORD), and
# held against the built program's help: what it offers is what the program
# takes, and every long option the help names is offered.
#   completion_test.sh COMPLETION PROGRAM [BASH_COMPLETION]
# With BASH_COMPLETION (bash-completion's main script) it is loaded first, so
# that the names of files come from its _filedir; without it they come from
# compgen. Exit 77: BASH_COMPLETION was given but is not there.
completion=$1 program=$2 framework=$3
[[ $program == /* ]] || program=$PWD/$program

if [[ -n $framework ]]; then
    [[ -r $framework ]] || { echo "skipped: no $framework"; exit 77; }
    source "$framework"
fi
source "$completion" || exit 1

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The words bash would offer for the command line "$@" (the last word being
# the one under the cursor), sorted, one line.
offered() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    _quorvel quorvel "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}" 2>/dev/null
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd '|' -
}

# expect "A|B|C" WORDS...: the offer, sorted, with | between the words.
expect() {
    local want=$1 got
    shift
    got=$(offered "$@")
    [[ $got == "$want" ]] || fail "$(printf '[%s] ' "$@"): offered '$got', expected '$want'"
}

board=$(mktemp -d) || exit 1
trap 'rm -rf "$board"' EXIT
cd "$board" || exit 1
mkdir -p board1/sub board2 'my board/max'
touch echo.na 'my list.na' board1/echo1.na

# Where a word stands decides what it can be.
expect 'check|convert|import|list|set|tosser'           quorvel ''
expect 'import'                                         quorvel i
expect '--directory|--help|--init|--version|-C|-h'      quorvel -
expect '--init'                                         quorvel --in
expect '--directory|--drive|--help|--json|--no-tosser|--version|-C|-h'      quorvel check -
expect '--directory|--format|--help|--version|-C|-h'        quorvel list -
expect '--apply|--directory|--division|--force|--format|--help|--version|-C|-h'  quorvel import -
expect '--apply'                                        quorvel -C board1 import --format na --a
expect '--apply|--directory|--force|--help|--json|--version|--where|-C|-h'  quorvel set -
expect 'files|messages'                                 quorvel list ''
expect 'files'                                          quorvel -C board1 list --format json f
expect ''                                               quorvel list messages ''
expect ''                                               quorvel check ''
expect ''                                               quorvel unknown ''

# The values of --format, in each way of writing it; nothing for --drive.
expect 'csv|json|tsv'                                   quorvel list --format ''
expect 'csv'                                            quorvel list --format = c
expect 'csv|json|tsv'                                   quorvel list --format =
expect '--format=csv'                                   quorvel list --format=c
expect 'areas-bbs|na'                                   quorvel import --format ''
expect ''                                               quorvel check --drive ''
expect '--json'                                         quorvel check --drive C=/srv --j
expect ''                                               quorvel import --division ''
expect 'board|both'                                     quorvel tosser --apply --to b
expect 'echo.na'                                        quorvel tosser --squish e
expect '--apply|--areas-bbs|--directory|--drive|--fidoconfig|--force|--help|--json|--squish|--to|--version|-C|-h'  quorvel tosser -
expect 'echo.na'                                        quorvel import --division fido e

# set: the kind first, then FIELD= of that kind's fields, and of the
# selectors too after --where; nothing once the "=" is typed.
expect 'messages'                                       quorvel set m
expect 'FileAccess=|FileBarricade=|FileInfo=|FileList=|FileMenuName=|FileOverride='  quorvel set files File
expect 'Tag='                                           quorvel set --where Ta
expect 'division='                                      quorvel set files --where d
expect 'Origin=|Override='                              quorvel set ACS=x O
expect 'Override='                                      quorvel set files ACS=x O
expect ''                                               quorvel set ACS=

# Directories after -C and --init, files (and directories) after import;
# after a -C, from the directory it leads to, as the program takes them.
expect 'board1|board2|my board'                         quorvel -C ''
expect 'board1|board2'                                  quorvel --init b
expect 'board1|board2'                                  quorvel --directory = b
expect '--directory=board1|--directory=board2'          quorvel --directory=b
expect '-Cboard1/|-Cboard2/'                            quorvel -Cb
expect 'board1|board2|echo.na|my board|my list.na'      quorvel import ''
expect 'my board|my list.na'                            quorvel import my
expect ''                                               quorvel import echo.na ''
expect 'echo1.na|sub/'                                  quorvel -C board1 import ''
expect ''                                               quorvel -C board1 import my
expect 'sub/'                                           quorvel -C board1 -C ''
expect 'echo1.na|sub/'                                  quorvel -Cboard1 import ''
expect 'sub/'                                           quorvel --directory=board1 list -C s
expect 'max/'                                           quorvel -C 'my\ board' --init ''
expect 'max/'                                           quorvel -C "'my board'" --init m
expect 'echo1.na'                                       quorvel -C board2 -C "$board/board1" import e

# Against the program: each command is one (its --help works) and each
# option and --format value offered is in the help of its command; each
# long option the help names is offered. Command rows are found loosely
# (an indented word and a gap), and only counted when the word is a command.
top_help=$("$program" --help) || fail "quorvel --help failed"
for cmd in $(offered quorvel '' | tr '|' ' '); do
    "$program" "$cmd" --help >/dev/null 2>&1 || fail "offered command $cmd: quorvel $cmd --help fails"
    grep -qw -- "$cmd" <<<"$top_help" || fail "offered command $cmd is not in quorvel --help"
done
for cmd in $(sed -nE 's/^ +([a-z]+)  .*/\1/p' <<<"$top_help"); do
    "$program" "$cmd" --help >/dev/null 2>&1 || continue
    [[ "|$(offered quorvel '')|" == *"|$cmd|"* ]] || fail "command $cmd of quorvel --help is not offered"
done

has_word() { grep -qE -- "(^|[^[:alnum:]-])$1([^[:alnum:]-]|$)" <<<"$2"; }
for cmd in '' check list import set; do
    help=$("$program" $cmd --help) || { fail "quorvel $cmd --help failed"; continue; }
    options=$(offered quorvel $cmd -)
    for opt in $(tr '|' ' ' <<<"$options"); do
        has_word "$opt" "$help" || fail "quorvel $cmd: offered $opt is not in its --help"
    done
    for opt in $(grep -oE -- '(^|[^[:alnum:]-])--[a-z][a-z-]*' <<<"$help" | sed 's/^[^-]*//' | sort -u); do
        [[ "|$options|" == *"|$opt|"* ]] || fail "quorvel $cmd: $opt of its --help is not offered"
    done
    if [[ "|$options|" == *"|--format|"* ]]; then
        values=$(offered quorvel $cmd --format '')
        [[ -n $values ]] || fail "quorvel $cmd: no --format values offered"
        for v in $(tr '|' ' ' <<<"$values"); do
            has_word "$v" "$help" || fail "quorvel $cmd: --format $v is not in its --help"
        done
    fi
done

if ((failures > 0)); then
    echo "$failures failures"
    exit 1
fi
echo "completion: all cases pass${framework:+ (with $framework)}"
