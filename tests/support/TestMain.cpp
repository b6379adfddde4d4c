// Test entry point: sets the environment every test expects before anything else runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
    // Compiled in as "NAME=value" lines; an outer environment wins.
    std::istringstream pairs(TAPWAY_TEST_ENV);
    std::string pair;
    bool restart = false;
    while (std::getline(pairs, pair)) {
        const auto eq = pair.find('=');
        if (eq == std::string::npos) continue;
        const std::string name = pair.substr(0, eq);
        if (std::getenv(name.c_str())) continue;
        setenv(name.c_str(), pair.substr(eq + 1).c_str(), 1);
        // The sanitizers read their options when the process starts.
        if (name.rfind("ASAN_", 0) == 0 || name.rfind("LSAN_", 0) == 0 || name.rfind("UBSAN_", 0) == 0)
            restart = true;
    }
    if (restart) execv("/proc/self/exe", argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
