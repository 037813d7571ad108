// cindermoth-sim: plays the balancing suite and prints its summary as JSON.

#include <exception>
#include <iostream>
#include <string>
#include <vector>

#include "sim/sim_runner.h"

// Exits with 2 on a bad argument, 1 when creating the store or playing the suite throws, and 0
// after help or a finished summary.
int main(int argc, char** argv) {
    using namespace cindermoth::sim;
    const std::vector<std::string> args(argv + 1, argv + argc);
    const ParsedArgs parsed = parse_args(args);
    if (!parsed.error.empty()) {
        std::cerr << parsed.error << "\n\n" << usage_text();
        return 2;
    }
    if (parsed.show_help) {
        std::cout << usage_text();
        return 0;
    }
    try {
        const SimStore store;
        // Must come before run_suite: its worker threads inherit the signal mask blocked here,
        // which leaves a stop signal to the thread that removes the store.
        remove_store_on_signals(store.path());
        std::cout << run_suite(parsed.options, store.path()).dump(2) << "\n";
    } catch (const std::exception& e) {
        std::cerr << "模拟中断：" << e.what() << "\n";
        return 1;
    }
    return 0;
}
