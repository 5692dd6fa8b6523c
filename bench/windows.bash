# The benchmarks' way of finding a program's window; sourced after tests/e2e/lib.bash.

# The id of the visible window named $1, or of class $2 (a title with other than ASCII letters
# is not matched by xdotool here).
find_window() {
    local id
    for _ in $(seq 100); do
        case $1 in
            class:*) id=$(xdotool search --onlyvisible --class "^${1#class:}\$" 2>/dev/null | tail -1) ;;
            *) id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1) ;;
        esac
        [ -n "$id" ] && { echo "$id"; return 0; }
        sleep 0.1
    done
    return 1
}
