/*
 * Writes the suite's output lines to standard output, parses the `--name value` command lines of
 * the suite programs, reads this process's page faults and resident sizes, and turns one figure 3
 * run's call latencies into samples. `emitRun` builds on `sample` and `Latencies::percentile`, so
 * its keys take the `f3.<series>.c<clients>` form that the report parses back.
 */
#include "SampleLog.h"

#include <algorithm>
#include <cmath>

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>

namespace morvex::bench {

namespace {

// Keys and units are single words; texts lose their line breaks so one fact stays one line.
std::string oneLine(std::string_view text)
{
    std::string s(text);
    for (char &c : s) {
        if (c == '\n' || c == '\r')
            c = ' ';
    }
    return s;
}

// Returns the number after "<name>:" on the first matching line of /proc/self/status, or -1 when
// no line matches; `atoll` skips the padding and stops at the " kB" suffix.
long long statusField(const char *name)
{
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::size_t length = std::strlen(name);
    while (std::getline(in, line)) {
        // The colon must follow the name directly, so a shorter name never matches a longer field
        // that begins with it.
        if (line.compare(0, length, name) == 0 && line.size() > length && line[length] == ':')
            return std::atoll(line.c_str() + length + 1);
    }
    return -1;
}

} // namespace

void sample(std::string_view key, double value, std::string_view unit)
{
    // The value is written with six significant digits. The flush sends each line to the reader at
    // once, so lines written before a later failure are not lost in the buffer.
    std::printf("sample %.*s %.6g %.*s\n", int(key.size()), key.data(), value, int(unit.size()), unit.data());
    std::fflush(stdout);
}

void info(std::string_view key, std::string_view text)
{
    const std::string t = oneLine(text);
    std::printf("info %.*s %s\n", int(key.size()), key.data(), t.c_str());
    std::fflush(stdout);
}

void missing(std::string_view key, std::string_view reason)
{
    const std::string t = oneLine(reason);
    std::printf("missing %.*s %s\n", int(key.size()), key.data(), t.c_str());
    std::fflush(stdout);
}

Options::Options(int argc, char *argv[])
{
    // Only a first argument without the "--" prefix is the sub-command; a bare word anywhere later
    // throws.
    int i = 1;
    if (i < argc && std::strncmp(argv[i], "--", 2) != 0)
        m_command = argv[i++];
    for (; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) != 0)
            throw std::invalid_argument(std::string("unexpected argument ") + argv[i]);
        std::string name = argv[i] + 2;
        std::string value;
        // A name followed by another `--name`, or by nothing, is stored as a flag with an empty
        // value.
        if (i + 1 < argc && std::strncmp(argv[i + 1], "--", 2) != 0)
            value = argv[++i];
        m_values.emplace_back(std::move(name), std::move(value));
    }
}

std::string Options::text(std::string_view name, std::string_view fallback) const
{
    for (const auto &[n, v] : m_values) {
        if (n == name)
            return v;
    }
    return std::string(fallback);
}

long long Options::number(std::string_view name, long long fallback) const
{
    // An option given with an empty value, as a bare flag, also falls back here, because `text`
    // finds it and returns "".
    const std::string v = text(name);
    if (v.empty())
        return fallback;
    char *end = nullptr;
    const long long n = std::strtoll(v.c_str(), &end, 10);
    if (*end != '\0')
        throw std::invalid_argument("--" + std::string(name) + " takes a number, not " + v);
    return n;
}

std::vector<int> Options::numbers(std::string_view name, std::string_view fallback) const
{
    std::string v = text(name, fallback);
    std::vector<int> out;
    std::size_t start = 0;
    // Empty pieces are skipped, so "1,,8" and "1,8," both give {1, 8}; an empty string gives no
    // numbers.
    while (start <= v.size()) {
        const std::size_t comma = std::min(v.find(',', start), v.size());
        if (comma > start)
            out.push_back(std::atoi(v.substr(start, comma - start).c_str()));
        start = comma + 1;
    }
    return out;
}

bool Options::has(std::string_view name) const
{
    for (const auto &[n, v] : m_values) {
        if (n == name)
            return true;
    }
    return false;
}

long long minorFaults()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

long long peakResidentKiB()
{
    return statusField("VmHWM");
}

long long residentKiB()
{
    return statusField("VmRSS");
}

double Latencies::percentile(double p)
{
    if (us.empty())
        return 0;
    std::sort(us.begin(), us.end());
    // Nearest rank on the sorted values: for 200 values and p = 0.99, ceil(198) - 1 = 197. This
    // sorts `us` in place.
    const std::size_t i = std::min(us.size() - 1, std::size_t(std::ceil(p * double(us.size())) - 1));
    return us[i];
}

void emitRun(const std::string &series, int clients, Latencies &lat, double seconds)
{
    const std::string base = "f3." + series + ".c" + std::to_string(clients);
    // The rate counts every call recorded in `lat`, divided by the run's seconds.
    sample(base + ".rate", double(lat.us.size()) / seconds, "calls/s");
    sample(base + ".p50", lat.percentile(0.50), "us");
    sample(base + ".p99", lat.percentile(0.99), "us");
}

} // namespace morvex::bench
