#pragma once
#include <functional>
#include <string>

namespace quorvel {

// Runs numbered jobs, each in a child process of its own, at most `parallel` at a time. A child
// starts from the parent as it was before any engine existed, so a job's result depends on the job
// alone: the same whatever `parallel` is, and whichever jobs ran before it.
//
// A job speaks through lines of text (no newline inside): `work(job, say)` runs in the child and
// calls `say(line)`; the parent hears each line with `heard(job, line)` as it arrives (lines of
// different jobs interleave; those of one job keep their order), then `ended(job, ok)` once the
// child is gone, `ok` false when it did not exit with status 0.
struct RunPool {
  using Say = std::function<void(const std::string& line)>;
  std::function<int(int job, const Say& say)> Work;  // the child's exit status
  std::function<void(int job, const std::string& line)> Heard;
  std::function<void(int job, bool ok)> Ended;

  // Runs jobs 0 .. count-1; throws std::runtime_error when no process or pipe can be made.
  void Run(int count, int parallel) const;
};

// The number of cores this process may run on (at least 1).
int CoreCount();

}  // namespace quorvel
