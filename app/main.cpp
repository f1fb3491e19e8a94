/*
 * Reads the clock before parsing options, so the chosen runner's start time includes parsing; a
 * code from ParseOptions ends the program.
 */
#include <chrono>
#include <iostream>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    const auto started = std::chrono::steady_clock::now();
    ff::app::Options options;
    if (auto code = ff::app::ParseOptions(argc, argv, options, std::cout, std::cerr)) return *code;
    if (options.headless) return ff::app::RunHeadless(options, std::cout, started);
    return ff::app::RunWindowed(options, std::cout, started);
}
