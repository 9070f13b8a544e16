#pragma once
// A failure inside a handler: a missing reference, an index outside a list. It stops the
// handler that met it; the frame loop catches it and writes one error line.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

class Failure : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// A failure already written to the log where it happened (a spawn refused because the scene
// is full, say). It still stops every handler it passes through, but the guards that catch it
// keep quiet: a runaway would otherwise repeat one line per handler, routine and tween.
class ReportedFailure : public Failure {
 public:
  using Failure::Failure;
};

// Whether a guard that caught this must still write it to the log.
bool needsReport(const std::exception& e);

[[noreturn]] void failIndex(std::ptrdiff_t index, size_t size);

// Checked element access: fails the handler on an index outside the list.
template <class Container>
auto& at(Container& c, std::ptrdiff_t index) {
  if (index < 0 || static_cast<size_t>(index) >= c.size()) failIndex(index, c.size());
  return c[static_cast<size_t>(index)];
}

}  // namespace engine
