// Running a test's independent cases a few at a time, on threads of the test process.
#ifndef TAVO_TESTS_AT_ONCE_H
#define TAVO_TESTS_AT_ONCE_H

#include <cstddef>
#include <functional>

// Calls body for 0 to count - 1, at most at_once calls at a time (a test that
// runs programs this way declares as many processors to CTest), and returns
// when every call has returned. body must be safe to run on several threads.
void for_each_at_once(std::size_t count, unsigned at_once, const std::function<void(std::size_t)>& body);

#endif
