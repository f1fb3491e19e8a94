#include <iostream>

#include "app/Options.h"
#include "app/Runner.h"

int main(int argc, char** argv) {
    ff::app::Options options;
    if (auto code = ff::app::ParseOptions(argc, argv, options, std::cout, std::cerr)) return *code;
    if (!options.headless) {
        std::cerr << "fangforge: the windowed player is not part of this build yet; run with --headless\n";
        return ff::app::kExitUsage;
    }
    return ff::app::RunHeadless(options, std::cout);
}
