// The techniques' short names on the tools' command lines and in their
// files: what the snapshot tool's --technique and --against take, and what
// the benchmark's per-pane columns are named after.
#pragma once

// Null-terminated, in the order of against_names() (app/compare.h): the
// strip's six in the order of shadow_mode_names, then the exact shadow,
// which only --against takes.
extern const char* const technique_keys[];

// The strip's techniques alone, null-terminated: technique_keys without the
// exact shadow, for --technique and the panes of "All six".
const char* const* strip_technique_keys();
