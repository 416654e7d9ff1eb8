// How many threads the ray tracer's work runs on: the machine's hardware
// threads, or fewer where the process may not start that many (a limit on
// a user's processes, RLIMIT_NPROC, counts threads). TBB, and Embree on it,
// are held to that number, since a worker that fails to start ends the
// process from a thread no caller can catch.
#pragma once

// The threads (the caller's own among them, so at least 1), found at the
// first call by starting as many as are wanted and counting those that
// started; TBB's parallelism is limited to it from then on, for good.
int rayTracerThreads();
