#!/usr/bin/env bash
# The real program on a driver that lacks one of the shader extensions it
# uses, or the frame-buffer extension without which Mesa drops them: Mesa
# hides the extension (MESA_EXTENSION_OVERRIDE), GLEW then leaves its flag
# clear, and start-up must stop the program with the GLSL line on standard
# error and status 1 instead of an abort, a crash or a wrong picture.
# Usage: driver_checks.sh <path to the umbrarium binary>
set -uo pipefail

program=$1
[ -n "${DISPLAY:-}" ] || { echo "FAIL: needs an X display" >&2; exit 1; }
line='FATAL OpenGL Error in oglProgramObject: Sorry--your OpenGL driver does not support GLSL.  This could be because of either hardware (graphics card too old) or software (old or incomplete drivers).'
log=$(mktemp)
trap 'rm -f "$log"' EXIT
status=0
for extension in GL_ARB_shader_objects GL_ARB_vertex_shader GL_ARB_fragment_shader \
    GL_EXT_framebuffer_object; do
    # What start-up had made when the requirement stopped it is no leak.
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
        MESA_EXTENSION_OVERRIDE="-$extension" timeout 60 "$program" >/dev/null 2>"$log"
    code=$?
    if [ "$code" -ne 1 ]; then
        echo "FAIL: without $extension the program ended with status $code, not 1" >&2
        cat "$log" >&2
        status=1
    elif ! grep -qxF "$line" "$log"; then
        echo "FAIL: without $extension the program ended (status $code) without the GLSL line:" >&2
        cat "$log" >&2
        status=1
    fi
done
[ "$status" -eq 0 ] && echo "PASS"
exit "$status"
