// Process-wide state a test changes, put back when the test ends (also when an ASSERT ends it early), so
// that each test passes alone and in any order.
#pragma once
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace platform::testing {

// Keeps a variable's value and writes it back at the end of the scope.
template <class T>
class Keep {
public:
    explicit Keep(T& var) : var_(var), saved_(var) {}
    Keep(T& var, T now) : Keep(var) { var_ = std::move(now); }
    ~Keep() { var_ = std::move(saved_); }
    Keep(const Keep&) = delete;
    Keep& operator=(const Keep&) = delete;

private:
    T& var_;
    T saved_;
};

// Sets TZ (and the C library's idea of the local zone) for the scope; the zone before it, or its absence,
// comes back at the end.
class TimeZone {
public:
    explicit TimeZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) saved_ = old;
        Set(zone);
    }
    ~TimeZone() {
        if (saved_) setenv("TZ", saved_->c_str(), 1);
        else unsetenv("TZ");
        tzset();
    }
    void Set(const char* zone) {
        setenv("TZ", zone, 1);
        tzset();
    }
    TimeZone(const TimeZone&) = delete;
    TimeZone& operator=(const TimeZone&) = delete;

private:
    std::optional<std::string> saved_;
};

}  // namespace platform::testing
