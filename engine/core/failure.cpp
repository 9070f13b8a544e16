/*
 * Raises the failure for a bad index and tells guards whether a caught exception still needs
 * logging.
 */
#include "engine/core/failure.h"

namespace engine {

bool needsReport(const std::exception& e) { return dynamic_cast<const ReportedFailure*>(&e) == nullptr; }

void failIndex(std::ptrdiff_t index, size_t size) {
  throw Failure("index " + std::to_string(index) + " is outside a list of " +
                std::to_string(size));
}

}  // namespace engine
