#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Bytes the program sends to the terminal: for its first screen, for the repaint after the
# terminal grows from 80x25 to 100x30, and per key while a message line is edited.
#
# Runs the binary in a private tmux server (80x25, TERM=tmux-256color, C.UTF-8) and counts
# the growth of the pane's output (tmux pipe-pane), waiting after each step until the output
# has been quiet for a while. The first screen is what comes after the shell has echoed the
# command line; the resize is what comes after tmux resizes the window. Then it opens message
# line 1 with "1" and types one key at a time. With --compare, vim, nano and dialog are
# measured the same way where they are installed.
#
# Usage: bench/terminal_bytes.sh [--compare] [BINARY]   (default build/release/vellotagger)
set -euo pipefail

compare=0
if [[ ${1:-} == --compare ]]; then
  compare=1
  shift
fi
binary=$(realpath "${1:-build/release/vellotagger}")
[[ -x $binary ]] || { echo "no executable at $binary" >&2; exit 1; }
command -v tmux >/dev/null || { echo "tmux is needed" >&2; exit 1; }

work=$(mktemp -d /tmp/vellotagger-bench.XXXXXX)
socket=$work/tmux.sock
output=$work/output.bytes
trap 'tmux -S "$socket" kill-server 2>/dev/null || true; rm -rf "$work"' EXIT

t() { tmux -S "$socket" "$@"; }
bytes() { stat -c %s "$output" 2>/dev/null || echo 0; }

# Waits until the output has not grown for 150 ms (at most 5 s).
settle() {
  local last now quiet=0 tries=0
  last=$(bytes)
  while ((quiet < 8 && tries < 250)); do
    sleep 0.02
    now=$(bytes)
    if [[ $now == "$last" ]]; then quiet=$((quiet + 1)); else quiet=0; last=$now; fi
    tries=$((tries + 1))
  done
}

wait_for() {
  local tries=0
  until t capture-pane -p -t main | grep -qF -- "$1"; do
    sleep 0.02
    tries=$((tries + 1))
    ((tries < 250)) || { echo "timed out waiting for \"$1\"" >&2; exit 1; }
  done
}

first_screen=0
start() {  # command line, text of its first screen
  t -f /dev/null new-session -d -s main -x 80 -y 25 -c "$work" \
    "env -i PATH=/usr/bin:/bin HOME=$work TERM=tmux-256color LANG=C.UTF-8 'PS1=$ ' bash --norc --noprofile"
  t set-option -t main remain-on-exit on
  t pipe-pane -t main "cat >> $output"
  wait_for '$'
  t send-keys -t main -l "$1"
  settle
  local before
  before=$(bytes)
  t send-keys -t main Enter
  wait_for "$2"
  settle
  first_screen=$(($(bytes) - before - 2))  # less the shell's line end after the command
}

# Bytes of the repaint after the window grows to 100x30, and back to 80x25 afterwards.
resize_bytes() {
  local before
  before=$(bytes)
  t resize-window -t main -x 100 -y 30
  settle
  echo $(($(bytes) - before))
  t resize-window -t main -x 80 -y 25
  settle
}

stop() {
  t kill-server 2>/dev/null || true
  rm -f "$output"
}

# One key (a tmux key name, or -l and a literal) at a time; prints the bytes it cost.
key_bytes() {
  local before
  before=$(bytes)
  t send-keys -t main "$@"
  settle
  echo $(($(bytes) - before))
}

text="Vellotagger prints labels fast"  # 30 characters
row() { printf '%-28s %5s %7s %8s\n' "$@"; }

# Types the text, then Backspace x5, Left x5, Ctrl+Left x3; prints one table row per kind.
measure() {  # name
  local name=$1 typed=0 back=0 left=0 word=0 i
  for ((i = 0; i < ${#text}; i++)); do
    typed=$((typed + $(key_bytes -l "${text:i:1}")))
  done
  for i in 1 2 3 4 5; do back=$((back + $(key_bytes BSpace))); done
  for i in 1 2 3 4 5; do left=$((left + $(key_bytes Left))); done
  for i in 1 2 3; do word=$((word + $(key_bytes C-Left))); done
  local all=$((typed + back + left + word)) keys=$((${#text} + 13))
  row "$name: typed character" "${#text}" "$typed" "$(awk "BEGIN{printf \"%.1f\", $typed/${#text}}")"
  row "$name: Backspace" 5 "$back" "$(awk "BEGIN{printf \"%.1f\", $back/5}")"
  row "$name: Left" 5 "$left" "$(awk "BEGIN{printf \"%.1f\", $left/5}")"
  row "$name: Ctrl+Left" 3 "$word" "$(awk "BEGIN{printf \"%.1f\", $word/3}")"
  row "$name: all keys" "$keys" "$all" "$(awk "BEGIN{printf \"%.1f\", $all/$keys}")"
}

screens=()
screen_row() {  # name
  screens+=("$(printf '%-28s %12s %18s' "$1: screen" "$first_screen" "$(resize_bytes)")")
}

row "what" "keys" "bytes" "per key"
start "$binary" "Status:"
screen_row vellotagger
key_bytes -l 1 >/dev/null
measure vellotagger
stop

if ((compare)); then
  if command -v vim >/dev/null; then
    start "vim -u NONE -i NONE -N $work/note.txt" "note.txt"
    screen_row vim
    key_bytes -l i >/dev/null
    measure vim
    stop
  fi
  if command -v nano >/dev/null; then
    start "nano --ignorercfiles $work/note.txt" "note.txt"
    screen_row nano
    measure nano
    stop
  fi
  if command -v dialog >/dev/null; then
    start "dialog --inputbox Text: 8 50" "Text:"
    screen_row dialog
    measure dialog
    stop
  fi
fi

echo
printf '%-28s %12s %18s\n' "what" "first screen" "resize to 100x30"
printf '%s\n' "${screens[@]}"
