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

[[noreturn]] void failIndex(std::ptrdiff_t index, size_t size);

// Checked element access: fails the handler on an index outside the list.
template <class Container>
auto& at(Container& c, std::ptrdiff_t index) {
  if (index < 0 || static_cast<size_t>(index) >= c.size()) failIndex(index, c.size());
  return c[static_cast<size_t>(index)];
}

}  // namespace engine
