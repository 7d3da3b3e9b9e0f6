// Running a test's independent cases a few at a time, on threads of the test process.
#include "at_once.h"

#include <atomic>
#include <thread>
#include <vector>

void for_each_at_once(std::size_t count, unsigned at_once, const std::function<void(std::size_t)>& body) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < at_once; ++j)
        workers.emplace_back([&] {
            for (std::size_t i; (i = next++) < count;) body(i);
        });
    for (std::thread& w : workers) w.join();
}
