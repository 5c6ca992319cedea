#include <iostream>

#include "app/HeadlessRunner.h"
#include "app/RunOptions.h"

int main(int argc, char** argv) {
    whirlwood::RunOptions options;
    if (auto exitCode = whirlwood::RunOptions::Parse(argc, argv, options)) return *exitCode;
    if (!options.headless) {
        // The window arrives with the drawing back end; until then the game shows what it
        // does through the headless run and its trace.
        std::cerr << "whirlwood: no window in this build yet; running headless instead\n";
        options.headless = true;
    }
    return whirlwood::HeadlessRunner(std::move(options)).Run();
}
