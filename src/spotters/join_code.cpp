/*
 * Makes random join codes, compares an offered code with the current one, and counts wrong tries
 * for TryLimiter. Each wrong try is a timestamp both in all_ and in the peer's deque in peers_.
 * Age runs first in Allowed and in Failed, drops timestamps outside the window, and forgets peers
 * left with none.
 */
#include "spotters/join_code.h"

#include <QRandomGenerator>
#include <algorithm>
#include <cctype>

namespace spotters {

std::string NewJoinCode()
{
    std::string code;
    QRandomGenerator* random = QRandomGenerator::system();
    for (std::size_t i = 0; i < JoinCodeLength; ++i)
        code += JoinCodeAlphabet[random->bounded(quint32(JoinCodeAlphabet.size()))];
    return code;
}

bool CodeMatches(std::string_view offered, std::string_view code)
{
    if (code.empty() || offered.size() != code.size())
        return false;
    unsigned difference = 0;
    for (std::size_t i = 0; i < code.size(); ++i) {
        // Only the offered side is upper-cased, because the stored code comes from the upper-case
        // alphabet, so "k7mq" matches "K7MQ".
        const auto upper = static_cast<unsigned char>(std::toupper(static_cast<unsigned char>(offered[i])));
        // Differences are ORed together instead of returning at the first mismatch, so every
        // character is compared.
        difference |= unsigned(upper ^ static_cast<unsigned char>(code[i]));
    }
    return difference == 0;
}

void TryLimiter::Age(std::int64_t nowMs)
{
    // A try exactly WindowMs old is aged out: at nowMs 70000 with a 60000 window, a try at 10000
    // is dropped.
    const std::int64_t since = nowMs - limits_.WindowMs;
    while (!all_.empty() && all_.front() <= since)
        all_.pop_front();
    for (auto it = peers_.begin(); it != peers_.end();) {
        std::deque<std::int64_t>& tries = it->second;
        while (!tries.empty() && tries.front() <= since)
            tries.pop_front();
        it = tries.empty() ? peers_.erase(it) : std::next(it);
    }
}

bool TryLimiter::Allowed(const std::string& peer, std::int64_t nowMs)
{
    Age(nowMs);
    if (all_.size() >= std::size_t(limits_.Overall))
        return false;
    const auto found = peers_.find(peer);
    return found == peers_.end() || found->second.size() < std::size_t(limits_.PerPeer);
}

void TryLimiter::Failed(const std::string& peer, std::int64_t nowMs)
{
    Age(nowMs);
    all_.push_back(nowMs);
    if (peers_.size() >= limits_.MaxPeers && !peers_.count(peer)) {
        // Forget the address whose last wrong try is oldest.
        const auto oldest = std::min_element(peers_.begin(), peers_.end(), [](const auto& a, const auto& b) {
            return a.second.back() < b.second.back();
        });
        peers_.erase(oldest);
    }
    peers_[peer].push_back(nowMs);
}

void TryLimiter::Clear()
{
    peers_.clear();
    all_.clear();
}

} // namespace spotters
