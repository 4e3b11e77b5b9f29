#pragma once
// The stream to a PulseAudio (or PipeWire) sound server, written from a
// thread of its own that renders the mix a short block at a time, as fast as
// the server takes it. Qt's own sink keeps a quarter of a second queued; this
// one asks the server for a short one, so a sound placed now is heard within
// a few tens of milliseconds and the screen can follow the sound closely.
//
// The server never waits for this stream: after a late block it goes on
// playing on time (silence for what came late) and drops what is written
// for moments already past, so every frame keeps its moment through a stall
// of the program and the mix never skips frames itself.

#include "sound/mix_pull.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

struct pa_simple;

class PulseStream {
public:
    // What is queued ahead of what is heard, and the block the mix is
    // rendered in.
    static constexpr double QueueSeconds = 0.03;
    static constexpr double BlockSeconds = 0.01;

    struct Hooks {
        // Nothing has sounded for a while: true when the stream is to rest
        // (writer thread).
        std::function<bool()> ShouldRest;
        std::function<void()> Failed;  // the server went away (writer thread)
        std::function<void()> Resumed; // woken by a sound placed as it went to rest (writer thread)
    };

    // Connects at once; Failed() says whether that worked. The stream clock
    // learns the output latency (what the server holds plus placingLead).
    PulseStream(SoundMixer& mixer, StreamClock& clock, double idleSeconds, double placingLead, Hooks hooks);
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    bool Failed() const { return failed_; }
    const std::string& ErrorText() const { return error_; }
    bool Suspended() const;
    // Resting closes the connection, so the server rests as well; resuming
    // connects again.
    void Resume();

private:
    pa_simple* Connect();
    void Write();
    // now: the counter reading the last block was noted at.
    void CatchUpAfterGap(std::int64_t now);

    SoundMixer& mixer_;
    StreamClock& clock_;
    double placingLead_;
    MixPuller puller_;
    Hooks hooks_;
    std::atomic<bool> failed_ = false;
    bool idle_ = false; // the writer's own
    std::string error_;
    bool expecting_ = false; // the writer's own, as are the next four
    bool gapSeen_ = false;
    int readingsToWatch_ = 0;
    double leastBehind_ = 0.0;
    int aheadCount_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool suspended_ = false;
    bool quit_ = false;
    pa_simple* connection_ = nullptr; // the writer's own once it runs
    std::thread writer_;
};
