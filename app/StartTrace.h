#pragma once

// The stages of the start, timed: with QT_LOGGING_RULES="zilumo.start.debug=true"
// each stage is logged with the milliseconds since the program's main() and
// the thread it ran on. Off, a mark costs one check of the category.
//
//   zilumo.start: 41.3 ms [main] splash shown

namespace zilumo::StartTrace {

// The time origin: called first thing in main(). Marks before it count from
// their own first call.
void begin();
void mark(const char *stage);

}  // namespace zilumo::StartTrace
