#pragma once
// The join code that lets a phone in, and the limit on wrong tries.
//
// The code travels inside the address the coach shows (a QR code or typed
// by hand), so it is short and unambiguous to read: eight characters from an
// alphabet without 0/O, 1/I/L. That is 40 bits; with at most a few wrong
// tries per minute allowed, guessing it during a session is hopeless.

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <string_view>

namespace spotters {

inline constexpr std::string_view JoinCodeAlphabet = "23456789ABCDEFGHJKMNPQRSTUVWXYZ";
inline constexpr std::size_t JoinCodeLength = 8;

// A fresh code from the system's random source.
std::string NewJoinCode();
// True when offered is the code (letters in either case); the comparison
// takes the same time wherever the two differ.
bool CodeMatches(std::string_view offered, std::string_view code);

// Counts the wrong tries of each peer address and of all of them together.
// A peer with too many recent wrong tries is turned away, right code or not,
// and answered exactly as a wrong code is, until its tries have aged out.
class TryLimiter {
public:
    struct Limits {
        int PerPeer = 5;  // wrong tries of one address within the window
        int Overall = 40; // wrong tries of all addresses within the window
        std::int64_t WindowMs = 60000;
        std::size_t MaxPeers = 1000; // addresses remembered
    };
    TryLimiter() = default;
    explicit TryLimiter(Limits limits) : limits_(limits) {}

    // May peer try a code at nowMs?
    bool Allowed(const std::string& peer, std::int64_t nowMs);
    // peer offered a wrong code (or none) at nowMs.
    void Failed(const std::string& peer, std::int64_t nowMs);
    void Clear();

private:
    void Age(std::int64_t nowMs);

    Limits limits_;
    std::map<std::string, std::deque<std::int64_t>> peers_;
    std::deque<std::int64_t> all_;
};

} // namespace spotters
