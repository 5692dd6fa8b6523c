#!/usr/bin/env bash
# Installs the program for the current user as desktop programs are installed, or removes it again.
#
#   scripts/desktop.sh install <build folder>
#   scripts/desktop.sh uninstall
#
# What is installed is the install rules' layout for one user (component "user" of
# cmake/Install.cmake, with the user's data folder as the prefix): the program's folder in
# $XDG_DATA_HOME/malvora (~/.local/share/malvora when unset) with the executable, the language
# files, the help page and the pictures folder pics/, where the child's drawings are saved;
# beside it a desktop entry, the icon in the hicolor theme and AppStream metadata. The script
# adds a launcher ~/.local/bin/malvora. Every file and folder the install puts there is
# listed in the program's folder (.installed); uninstall removes exactly those, and never the
# pictures folder with its drawings, nor the settings in $XDG_CONFIG_HOME/Malvora V.
set -euo pipefail

data_home() {
    # A relative XDG_DATA_HOME is to be ignored.
    case "${XDG_DATA_HOME:-}" in
    /*) echo "$XDG_DATA_HOME" ;;
    *) echo "${HOME:?HOME is not set}/.local/share" ;;
    esac
}

DATA=$(data_home)
PROG="$DATA/malvora"
BIN="${HOME:?HOME is not set}/.local/bin"
MANIFEST="$PROG/.installed"

# Creates folder $1 and its missing parents, noting in $created each one it made.
make_dir() {
    local dir=$1 missing=()
    while [ ! -d "$dir" ]; do
        missing=("$dir" "${missing[@]}")
        dir=$(dirname "$dir")
    done
    for dir in "${missing[@]}"; do
        mkdir "$dir"
        created+=("$dir")
    done
}

# Copies $1 to $2 with mode $3 through a temporary file, so that a running program or a
# half-copied file never stands in its place.
put_file() {
    local from=$1 to=$2 mode=$3
    make_dir "$(dirname "$to")"
    cp "$from" "$to.new-$$"
    chmod "$mode" "$to.new-$$"
    mv -f "$to.new-$$" "$to"
    files+=("$to")
}

install_program() {
    local build=${1:?usage: $0 install <build folder>}
    [ -x "$build/dist/malvora" ] && [ -f "$build/cmake_install.cmake" ] \
        || { echo "No program in $build: build it first (make build)." >&2; exit 1; }
    created=() files=()
    local old=()
    [ -f "$MANIFEST" ] && mapfile -t old <"$MANIFEST"

    # The install rules' layout for one user's data folder, staged first: a data folder the
    # desktop entry cannot name stops it before anything is put in place.
    STAGE=$(mktemp -d)
    trap 'rm -rf "$STAGE"' EXIT
    DESTDIR="$STAGE/root" cmake --install "$build" --prefix "$DATA" --component user \
        >"$STAGE/install.log" 2>&1 || { grep -v '^-- ' "$STAGE/install.log" >&2; exit 1; }
    local staged="$STAGE/root$DATA" file rel
    make_dir "$PROG"
    while IFS= read -r -d '' file; do
        rel=${file#"$staged"/}
        put_file "$file" "$DATA/$rel" "$(stat -c %a "$file")"
    done < <(find "$staged" -type f -print0 | sort -z)
    # The drawings' folder: made when missing, its content never touched. It is the user's
    # alone, also where an earlier install left it open to others.
    make_dir "$PROG/pics"
    chmod 700 "$PROG/pics"

    # The launcher only where no other program of that name lives.
    local launcher="$BIN/malvora"
    if [ -L "$launcher" ] && [ "$(readlink "$launcher")" = "$PROG/malvora" ]; then
        files+=("$launcher")
    elif [ -e "$launcher" ] || [ -L "$launcher" ]; then
        echo "Left $launcher as it is: it is not Malvora's. Start Malvora from the menu or as $PROG/malvora."
    else
        make_dir "$BIN"
        ln -s "$PROG/malvora" "$launcher"
        files+=("$launcher")
    fi

    # What an earlier install put there and this one did not, goes; folders it made stay listed.
    local line
    for line in "${old[@]}"; do
        case "$line" in
        dir:*) created+=("${line#dir:}") ;;
        file:*)
            local f=${line#file:} keep=0
            for n in "${files[@]}"; do [ "$n" = "$f" ] && keep=1; done
            [ $keep = 1 ] || remove_file "$f"
            ;;
        esac
    done
    {
        for d in "${created[@]}"; do echo "dir:$d"; done | awk '!seen[$0]++'
        for f in "${files[@]}"; do echo "file:$f"; done
    } >"$MANIFEST.new-$$"
    mv -f "$MANIFEST.new-$$" "$MANIFEST"

    # Menus notice the new entry and icon by themselves (the entry names no file types, so there
    # is no cache of them to update); the icon folder's new time tells icon caches to look again.
    touch "$DATA/icons/hicolor" 2>/dev/null || true
    echo "Malvora is installed in $PROG; drawings are saved in $PROG/pics."
    echo "It is in the desktop's menu of programs under Education and Graphics."
    case ":$PATH:" in
    *":$BIN:"*) ;;
    *) if [ -L "$launcher" ]; then echo "$BIN is not on your PATH: start it as $PROG/malvora."; fi ;;
    esac
}

# Removes file $1 if it is one of the places this script installs to.
remove_file() {
    local f=$1
    case "$f" in
    "$PROG"/pics | "$PROG"/pics/*) return 0 ;;
    "$PROG"/* | "$DATA"/applications/* | "$DATA"/icons/* | "$DATA"/metainfo/*) ;;
    "$BIN/malvora")
        # Only the launcher that points to this program.
        [ -L "$f" ] && [ "$(readlink "$f")" = "$PROG/malvora" ] || return 0
        ;;
    *) return 0 ;;
    esac
    if [ -f "$f" ] || [ -L "$f" ]; then rm -f "$f"; fi
}

uninstall_program() {
    if [ ! -f "$MANIFEST" ]; then
        echo "Malvora is not installed in $PROG."
        return 0
    fi
    local lines=() dirs=()
    mapfile -t lines <"$MANIFEST"
    local line
    for line in "${lines[@]}"; do
        case "$line" in
        file:*) remove_file "${line#file:}" ;;
        dir:*) dirs+=("${line#dir:}") ;;
        esac
    done
    rm -f "$MANIFEST"
    # Folders the install made go when nothing else is left in them: each was listed after its
    # parent, so the list read backwards goes deepest first.
    local i
    for ((i = ${#dirs[@]} - 1; i >= 0; i--)); do
        [ "${dirs[i]}" = "$PROG/pics" ] && continue
        rmdir "${dirs[i]}" 2>/dev/null || true
    done
    echo "Malvora is removed."
    if [ -d "$PROG/pics" ]; then echo "The drawings stay in $PROG/pics."; fi
}

case "${1:-}" in
install) install_program "${2:-}" ;;
uninstall) uninstall_program ;;
*)
    echo "usage: $0 install <build folder> | uninstall" >&2
    exit 2
    ;;
esac
