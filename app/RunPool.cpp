/*
 * Spreads numbered jobs over forked processes and hears each one through its own pipe. Run starts
 * children up to the limit, polls their pipes, hands each whole line to Heard and, when a pipe
 * ends, reaps the process and tells Ended whether it exited with 0. Jobs start in number order but
 * end as they finish, so lines of different jobs may interleave.
 */
#include "RunPool.h"

#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "engine/base/Report.h"

namespace quorvel {

namespace {

struct Child {
  int Job = 0;
  pid_t Pid = -1;
  int Fd = -1;
  std::string Pending;  // bytes read after the last whole line
};

void WriteAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    const ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) _exit(3);  // the parent is gone: nobody hears the rest
    done += static_cast<size_t>(n);
  }
}

}  // namespace

int CoreCount() {
  cpu_set_t set;
  // Counts the cores this process may run on, which can be fewer than the machine has.
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  const long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n > 0 ? static_cast<int>(n) : 1;
}

void RunPool::Run(int count, int parallel) const {
  std::vector<Child> running;
  int next = 0;
  while (next < count || !running.empty()) {
    // A limit below 1 counts as 1; with no child started, the poll below would wait forever on an
    // empty list. With count 5 and parallel 2, jobs 0 and 1 start at once and job 2 when either
    // has ended.
    while (next < count && static_cast<int>(running.size()) < std::max(1, parallel)) {
      int fds[2];
      if (pipe(fds) != 0) throw std::runtime_error("cannot make a pipe for a run");
      std::fflush(nullptr);  // a child must not write the parent's buffered output again
      const pid_t parent = getpid();
      const pid_t pid = fork();
      if (pid < 0) throw std::runtime_error("cannot start a process for a run");
      if (pid == 0) {
        // A run whose parent has gone would play on for nobody: it is ended with the parent (and
        // so removes its temporary folder), also when the parent went before this line.
        prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (getppid() != parent) _exit(4);
        close(fds[0]);
        for (const Child& c : running) close(c.Fd);
        const int job = next;
        int status = 4;
        try {
          status = Work(job, [fd = fds[1]](const std::string& line) { WriteAll(fd, line + "\n"); });
        } catch (const std::exception& e) {
          engine::Report(e.what());
        }
        std::fflush(nullptr);
        _exit(status);
      }
      // The parent must let go of the write end, or the read below would never see the pipe end
      // when the child exits.
      close(fds[1]);
      running.push_back({next++, pid, fds[0], {}});
    }
    std::vector<pollfd> polls;
    for (const Child& c : running) polls.push_back({c.Fd, POLLIN, 0});
    if (poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) throw std::runtime_error("cannot wait for runs");
    // Backwards, so that erasing child i leaves the lower indices matching their polls.
    for (size_t i = running.size(); i-- > 0;) {
      if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
      Child& c = running[i];
      char buffer[4096];
      const ssize_t n = read(c.Fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n > 0) {
        c.Pending.append(buffer, static_cast<size_t>(n));
        // After "ab\ncd" arrives, "ab" is heard and "cd" waits in Pending for its newline.
        for (size_t end; (end = c.Pending.find('\n')) != std::string::npos;) {
          if (Heard) Heard(c.Job, c.Pending.substr(0, end));
          c.Pending.erase(0, end + 1);
        }
        continue;
      }
      close(c.Fd);
      int status = 0;
      while (waitpid(c.Pid, &status, 0) < 0 && errno == EINTR) {
      }
      const int job = c.Job;
      running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
      if (Ended) Ended(job, WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
  }
}

}  // namespace quorvel
