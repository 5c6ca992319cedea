#!/usr/bin/env bash
# Runs a command where window tests can open a window.
#
# With a display (a desktop session) the command runs as it is. Without one
# (CI, ssh) it runs under a private virtual X server when xvfb-run is there;
# otherwise it runs as it is and the window tests decide for themselves.
#
# Usage: scripts/with-display.sh COMMAND [ARG...]
set -euo pipefail

if [ "$#" -eq 0 ]; then
    echo "with-display: no command given" >&2
    exit 2
fi

if [ -z "${DISPLAY-}" ] && [ -z "${WAYLAND_DISPLAY-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    # xvfb-run's default screen is 640x480 at 8 bits per pixel: too small for a
    # phone-shaped window, and screenshots taken on it would not have the true
    # colour of a real desktop.
    exec xvfb-run -a -s "-screen 0 1920x1200x24 -nolisten tcp" "$@"
fi
exec "$@"
