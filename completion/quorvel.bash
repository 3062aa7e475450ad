# bash completion for quorvel: its commands, their options and the values
# these take. The lists follow `quorvel --help` and `quorvel COMMAND --help`;
# tests/cli/completion_test.sh holds them against the built program's help.

_quorvel_commands='check list import set tosser convert'
_quorvel_options_=' -C --directory --init -h --help --version'
_quorvel_options_check=' --json --drive --no-tosser -C --directory -h --help --version'
_quorvel_options_list=' --format -C --directory -h --help --version'
_quorvel_options_import=' --apply --force --format --division -C --directory -h --help --version'
_quorvel_options_set=' --where --apply --force --json -C --directory -h --help --version'
_quorvel_options_tosser=' --squish --areas-bbs --fidoconfig --json --apply --to --force --drive -C --directory -h --help --version'
_quorvel_options_convert=' --to --out --force -C --directory -h --help --version'
_quorvel_formats_list='tsv csv json'
_quorvel_formats_import='na areas-bbs'
# The fields set takes: the names list prints, then the later form's keywords.
_quorvel_fields_messages='AreaName MsgInfo MsgAccess Type Local Matrix Conference EchoMail Path MsgBarricade
    MsgMenuName Origin MsgName MsgOverride RenumDays RenumMax Alias PublicOnly Anonymous PrivateOnly UseRealName
    PublicAndPrivate NoRealNameKludge ReadOnly HighBitAllowed ACS Desc Style Tag Barricade MenuName Override'
_quorvel_fields_files='AreaName Download FileAccess FileBarricade FileInfo FileList FileMenuName FileOverride Upload
    ACS Desc Barricade MenuName Override'
# What only a --where selects by.
_quorvel_selectors='division position style flag'

# Names of the file system for $cur, directories only with -d, taken from
# the directory that -C gives ($_quorvel_dir) as the program takes them.
# Without -C, bash-completion's _filedir if it is there (it knows ~ and
# quotes in the word), else compgen; bash quotes them as file names.
_quorvel_paths() {
    compopt -o filenames 2>/dev/null
    local IFS=$'\n' kind=-f
    [[ $1 == -d ]] && kind=-d
    if [[ -z $_quorvel_dir ]]; then
        if declare -F _filedir >/dev/null; then
            _filedir "$@"
        else
            COMPREPLY+=($(compgen $kind -- "$cur"))
        fi
        return
    fi
    local names name
    names=($(cd -- "$_quorvel_dir" 2>/dev/null && compgen $kind -- "$cur"))
    # bash would test them for directories from its own directory: mark
    # them here instead.
    for name in "${names[@]}"; do
        [[ -d $_quorvel_dir/$name ]] && name+=/
        COMPREPLY+=("$name")
    done
    [[ ${#COMPREPLY[@]} -eq 1 && ${COMPREPLY[0]} == */ ]] && compopt -o nospace 2>/dev/null
}

# A word as the shell will hand it over: a leading ~, quotes and escapes gone.
_quorvel_dequote() {
    local w=$1
    [[ $w == \~ || $w == \~/* ]] && w=$HOME${w:1}
    if [[ $w == \'*\' || $w == \"*\" ]]; then
        w=${w:1:${#w}-2}
    else
        w=${w//\\/}
    fi
    printf '%s' "$w"
}

# Each -C is taken from the one before, an absolute one on its own.
_quorvel_chdir() {
    local d
    d=$(_quorvel_dequote "$1")
    if [[ $d == /* || -z $_quorvel_dir ]]; then
        _quorvel_dir=$d
    else
        _quorvel_dir=$_quorvel_dir/$d
    fi
}

# The values of option $1 (given as "--opt" or "-C") under command $2.
_quorvel_values() {
    case $1 in
        -C | --directory | --init) _quorvel_paths -d ;;
        --format)
            local formats=_quorvel_formats_$2
            COMPREPLY=($(compgen -W "${!formats}" -- "$cur"))
            ;;
        --drive) ;;  # X=DIR: nothing to offer for the letter
        --division) ;;  # a name inside msgarea.ctl: nothing to offer
        --where) _quorvel_fields "$3" "$_quorvel_selectors" ;;
        --squish | --areas-bbs | --fidoconfig) _quorvel_paths ;;
        --to)
            if [[ $2 == convert ]]; then
                COMPREPLY=($(compgen -W 'toml ctl' -- "$cur"))
            else
                COMPREPLY=($(compgen -W 'board tosser both' -- "$cur"))
            fi
            ;;
        --out) _quorvel_paths -d ;;
    esac
}

# FIELD= for $cur, of the message areas or with $1 files the file areas,
# and the names in $2 too; the value is typed after the "=".
_quorvel_fields() {
    local fields=_quorvel_fields_messages
    [[ $1 == files ]] && fields=_quorvel_fields_files
    [[ $cur == *[=~!]* ]] && return
    local name
    for name in $(compgen -W "${!fields} $2" -- "$cur"); do COMPREPLY+=("$name="); done
    compopt -o nospace 2>/dev/null
}

_quorvel() {
    local cur=${COMP_WORDS[COMP_CWORD]}
    local cword=$COMP_CWORD
    COMPREPLY=()

    # The command (the first word that is no option or option value), the
    # operands after it, and the directory the -C options lead to.
    local cmd= operands=0 i word _quorvel_dir= kind=messages
    for ((i = 1; i < cword; i++)); do
        word=${COMP_WORDS[i]}
        case $word in
            -C | --directory | --init | --format | --drive | --division | --where | --squish | --areas-bbs | --fidoconfig | --to | --out)
                # The value is the next word, or the one after "=" when
                # COMP_WORDBREAKS split "--format=csv" into three.
                [[ ${COMP_WORDS[i + 1]} == = ]] && ((i++))
                ((i++))
                if [[ $word == -C || $word == --directory ]] && ((i < cword)); then
                    _quorvel_chdir "${COMP_WORDS[i]}"
                fi
                ;;
            -C?*) _quorvel_chdir "${word#-C}" ;;
            --directory=?*) _quorvel_chdir "${word#*=}" ;;
            -*) ;;
            *)
                if [[ -z $cmd ]]; then
                    cmd=$word
                else
                    ((operands++ == 0)) && [[ $word == files ]] && kind=files
                fi
                ;;
        esac
    done
    case $cmd in
        '' | check | list | import | set | tosser | convert) ;;
        *) return 0 ;;
    esac

    # The value of an option: "-C DIR", "--format = csv", "--format=csv"
    # (with "=" no word break) or "-CDIR".
    local prev=${COMP_WORDS[cword - 1]}
    if [[ $cur == = && $prev == --* ]]; then
        cur=
        _quorvel_values "$prev" "$cmd" "$kind"
        return 0
    fi
    if [[ $prev == = ]] && ((cword >= 2)); then
        prev=${COMP_WORDS[cword - 2]}
        [[ $prev == --* ]] && { _quorvel_values "$prev" "$cmd" "$kind"; return 0; }
    fi
    case $prev in
        -C | --directory | --init | --format | --drive | --division | --where | --squish | --areas-bbs | --fidoconfig | --to | --out)
            _quorvel_values "$prev" "$cmd" "$kind"
            return 0
            ;;
    esac
    if [[ $cur == --*=* ]]; then
        local opt=${cur%%=*}
        cur=${cur#*=}
        _quorvel_values "$opt" "$cmd" "$kind"
        # Complete the whole word, option and all; bash then inserts it as one.
        local j
        for j in "${!COMPREPLY[@]}"; do COMPREPLY[j]=$opt=${COMPREPLY[j]}; done
        return 0
    fi
    if [[ $cur == -C?* ]]; then
        cur=${cur#-C}
        # From "." at least, so that the directories get their "/" here.
        local _quorvel_dir=${_quorvel_dir:-.}
        _quorvel_paths -d
        local j
        for j in "${!COMPREPLY[@]}"; do COMPREPLY[j]=-C${COMPREPLY[j]}; done
        return 0
    fi

    local options=_quorvel_options_$cmd
    if [[ $cur == -* ]]; then
        COMPREPLY=($(compgen -W "${!options}" -- "$cur"))
        return 0
    fi
    case $cmd in
        '') COMPREPLY=($(compgen -W "$_quorvel_commands" -- "$cur")) ;;
        list) ((operands == 0)) && COMPREPLY=($(compgen -W 'messages files' -- "$cur")) ;;
        import) ((operands == 0)) && _quorvel_paths ;;
        set)
            ((operands == 0)) && COMPREPLY=($(compgen -W 'messages files' -- "$cur"))
            _quorvel_fields "$kind"
            ;;
    esac
    return 0
}
complete -F _quorvel quorvel
