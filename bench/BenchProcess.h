// Running one benchmark scenario as a process of its own, so that its wall
// time and its peak resident memory are those of that scenario alone: from
// the start of the process to its end, file read and file written included.
//
// The peak is the child's own high-water mark (VmHWM of /proc/self/status,
// read by the child at its end and printed as "peak_kb=N") when it reports
// one. Otherwise it is the ru_maxrss that wait4 gives for that child; the
// kernel carries the high-water mark of the image the child replaced at exec
// into that figure, so the runner keeps itself small and the figure is at
// least the runner's own resident size.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace TabuloBench {

// A field of /proc/self/status in KiB ("VmHWM:", "VmRSS:"); 0 when unknown.
inline long SelfStatusKb(std::string_view key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key, 0) == 0) return std::atol(line.c_str() + key.size());
  }
  return 0;
}

// This process's peak resident set in KiB.
inline long SelfPeakKb() { return SelfStatusKb("VmHWM:"); }

// The path of the running program (empty when it cannot be told).
inline std::string ProgramPath() {
  std::vector<char> path(4096);
  const ssize_t n = ::readlink("/proc/self/exe", path.data(), path.size() - 1);
  return n > 0 ? std::string(path.data(), static_cast<size_t>(n)) : std::string();
}

// The folder of the running program ("." when it cannot be told).
inline std::string ProgramDirectory() {
  const std::string self = ProgramPath();
  const size_t slash = self.rfind('/');
  return slash == std::string::npos ? "." : self.substr(0, slash);
}

// The value of "key=" among the space-separated words of a child's output;
// empty when absent.
inline std::string Field(std::string_view out, std::string_view key) {
  size_t at = 0;
  while ((at = out.find(key, at)) != std::string_view::npos) {
    const bool starts = at == 0 || out[at - 1] == ' ' || out[at - 1] == '\n';
    if (starts && at + key.size() < out.size() && out[at + key.size()] == '=') {
      const size_t from = at + key.size() + 1;
      const size_t to = out.find_first_of(" \n", from);
      return std::string(out.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from));
    }
    at += key.size();
  }
  return {};
}

inline double FieldNumber(std::string_view out, std::string_view key, double otherwise = -1) {
  const std::string text = Field(out, key);
  return text.empty() ? otherwise : std::atof(text.c_str());
}

struct ChildRun {
  bool ok = false;       // started, and exited with status 0
  double seconds = 0;    // from before the fork to the end of the wait
  long maxRssKb = 0;     // ru_maxrss of the child
  std::string out;       // its standard output (its standard error is ours)
  // The peak resident set in KiB: the child's own report, else ru_maxrss.
  long PeakKb() const {
    const double reported = FieldNumber(out, "peak_kb");
    return reported > 0 ? static_cast<long>(reported) : maxRssKb;
  }
};

// Runs the program argv[0] (a path) with its arguments and waits for it.
inline ChildRun RunChild(const std::vector<std::string>& argv) {
  ChildRun run;
  int pipeEnds[2];
  if (argv.empty() || ::pipe(pipeEnds) != 0) return run;
  std::vector<char*> args;
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  std::fflush(nullptr);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return run;
  }
  if (pid == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    ::execv(args[0], args.data());
    std::perror(args[0]);
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  char buffer[4096];
  ssize_t n;
  while ((n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0) run.out.append(buffer, static_cast<size_t>(n));
  ::close(pipeEnds[0]);
  int status = 0;
  struct rusage usage {};
  pid_t waited;
  while ((waited = ::wait4(pid, &status, 0, &usage)) < 0 && errno == EINTR) {
  }
  if (waited != pid) return run;
  run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  run.maxRssKb = usage.ru_maxrss;
  run.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

}  // namespace TabuloBench
