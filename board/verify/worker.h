#pragma once

#include <cstddef>

// A verifier process: the board runs a few of these (doromoka-board
// --worker) and hands each one recording at a time over a pipe.
//
//   request  (standard input):  "<byte count>\n" then that many bytes of key script
//   answer   (standard output): one line of JSON, the Verdict
//
// The worker ends at the end of its input, or when a request is malformed.

// The largest recording a request may carry.
constexpr std::size_t kMaxWorkerRequestBytes = 1u << 20;
// CPU seconds one replay may use before the system ends the worker.
constexpr int kReplayCpuSeconds = 20;

// The worker's whole life; returns its exit status.
int RunWorker();
