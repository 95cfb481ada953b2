# Wine for the tests of the Windows build. Source this file, then:
#   zc_wine_env BUILD_DIR   export the environment: a private prefix BUILD_DIR/wine/prefix and a
#                           private HOME beside it (the prefix links its Desktop and Documents
#                           there), no Wine messages, no Mono or Gecko installer, no browser and
#                           no menu entries
#   zc_wine_ready           create the prefix once (15 to 40 s) without the crash dialog, so a
#                           crash ends the program with a status instead of waiting on a dialog;
#                           start the prefix's wineserver, persistent, and its services, all with
#                           their output on /dev/null and in a session of their own: a caller's
#                           pipe (CTest's) does not stay open behind them, and a caller's
#                           timeout does not kill them
#   zc_wine_stop            end the prefix's wineserver and every program still running in it;
#                           do this before deleting a build tree (a server whose prefix is gone
#                           keeps running, and a plain kill of a server leaves its programs)
#
# Under Wine a program's exit status keeps the low 8 bits of its exit code, and a non-zero code
# whose low 8 bits are 0 reads as 1. A crash reads as 5 (0xC0000005), with a backtrace on stderr.
# Programs with windows need DISPLAY; all of them in one wineserver share one screen size, the
# one of the display the first program with windows opened.

zc_wine_env() {
  local build
  build=$(cd "$1" && pwd)
  export ZC_WINE_DIR="$build/wine"
  export WINEPREFIX="$ZC_WINE_DIR/prefix"
  export WINEARCH=win64
  export WINEDEBUG=-all
  export WINEDLLOVERRIDES="mscoree,mshtml=;winebrowser.exe,winemenubuilder.exe=d"
  export HOME="$ZC_WINE_DIR/home"
  export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
  mkdir -p "$HOME"
}

zc_wine_ready() {
  : "${ZC_WINE_DIR:?call zc_wine_env first}"
  mkdir -p "$HOME"
  (
    flock 9
    if [ ! -f "$WINEPREFIX/.zc-ready" ]; then
      if [ -d "$WINEPREFIX" ]; then  # an unfinished prefix: end its server first
        zc_wine_detached wineserver -k >/dev/null 2>&1 || true
      fi
      rm -rf "$WINEPREFIX"
      zc_wine_detached wineboot --init >"$ZC_WINE_DIR/create.log" 2>&1 || true
      zc_wine_detached wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
        >>"$ZC_WINE_DIR/create.log" 2>&1 ||
        { echo "wine: the prefix $WINEPREFIX was not created; see $ZC_WINE_DIR/create.log" >&2; exit 1; }
      wineserver -w  # the server of the creation ends by itself; a persistent one follows
      touch "$WINEPREFIX/.zc-ready"
    fi
    # Succeeds only when no server runs yet for the prefix; then the services start once, here.
    if zc_wine_detached wineserver -p >/dev/null 2>&1; then
      zc_wine_detached wine wineboot >/dev/null 2>&1 || true
    fi
  ) 9>"$ZC_WINE_DIR/lock"
}

# Runs a command whose children may outlive it (wineserver, services): without a display, in a
# session of its own, with no input and no inherited descriptor but output and errors (a pipe or
# the lock held open by them would keep their callers waiting).
zc_wine_detached() {
  (
    for fd in /proc/$BASHPID/fd/*; do
      fd=${fd##*/}
      if [ "$fd" -gt 2 ]; then eval "exec $fd>&-"; fi
    done
    DISPLAY='' exec setsid -w "$@" </dev/null
  )
}

zc_wine_stop() {
  : "${ZC_WINE_DIR:?call zc_wine_env first}"
  [ -d "$WINEPREFIX" ] && wineserver -k </dev/null >/dev/null 2>&1 || true
}
