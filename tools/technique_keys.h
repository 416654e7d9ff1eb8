// The techniques' short names on the tools' command lines and in their
// files: what the snapshot tool's --technique and --against take, and what
// the benchmark's per-pane columns are named after.
#pragma once

// Null-terminated, in the order of shadow_mode_names.
extern const char* const technique_keys[];
