#pragma once
#include <cstdio>
#include <cstring>

// This process's resident set, now and at its highest, in kilobytes, as /proc/self/status says;
// 0 when it cannot be read.
inline long ResidentKilobytes(const char* field = "VmRSS:") {
    std::FILE* f = std::fopen("/proc/self/status", "r");
    if (!f) return 0;
    char line[256];
    long kb = 0;
    const size_t n = std::strlen(field);
    while (std::fgets(line, sizeof line, f)) {
        if (std::strncmp(line, field, n) == 0) {
            std::sscanf(line + n, "%ld", &kb);
            break;
        }
    }
    std::fclose(f);
    return kb;
}

inline long PeakResidentKilobytes() { return ResidentKilobytes("VmHWM:"); }
