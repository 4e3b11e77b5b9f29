#pragma once
// The stream to a PulseAudio (or PipeWire) sound server, written from a
// thread of its own that renders the mix a short block at a time, as fast as
// the server takes it. Qt's own sink keeps a quarter of a second queued; this
// one asks the server for a short one, so a sound placed now is heard within
// a few tens of milliseconds and the screen can follow the sound closely.
//
// The server's own thread runs at real-time priority; so does the writer,
// where the system grants it (platform/realtime_priority.h). Where it is not
// granted, a busy machine keeps an ordinary thread from the processor longer
// than a short queue lasts, so the queue is twice as long, and the screen,
// which waits for the output latency, waits as much longer.
//
// The server never waits for this stream: after a late block it goes on
// playing on time (silence for what came late) and drops what is written
// for moments already past, so every frame keeps its moment through a stall
// of the program and the mix never skips frames itself. A sound due in what
// the server dropped starts whole on the first frame it plays again, unless
// it is too late to be heard as its own (SoundMixer::StartLate).
//
// The connection to the server is reached through a PulseConnector, so tests
// can put a modelled device in its place.

#include "sound/mix_pull.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// What the writer asks of the server.
class PulseConnection {
public:
    virtual ~PulseConnection() = default;
    // Blocks while the server has no room; false when the server went away
    // (error says why).
    virtual bool Write(const void* data, std::size_t bytes, std::string& error) = 0;
    // How long the last frame written takes to be heard, in seconds; a
    // negative number when the server cannot tell.
    virtual double HeldSeconds() = 0;
    // How often the server has told that it ran out of frames to play.
    virtual long Underruns() const { return 0; }
};
// Connects to the server for a stream of format with queueSeconds queued and
// blocks of blockSeconds; null with error set when it cannot.
using PulseConnector = std::function<std::unique_ptr<PulseConnection>(const SoundFormat& format, double queueSeconds,
                                                                      double blockSeconds, std::string& error)>;

class PulseStream {
public:
    // What is queued ahead of what is heard: with the writer at real-time
    // priority, and without. And the block the mix is rendered in.
    static constexpr double QueueSeconds = 0.03;
    static constexpr double LongQueueSeconds = 0.06;
    static constexpr double BlockSeconds = 0.01;
    struct Hooks {
        // Nothing has sounded for a while: true when the stream is to rest
        // (writer thread).
        std::function<bool()> ShouldRest;
        std::function<void()> Failed;  // the server went away (writer thread)
        std::function<void()> Resumed; // woken by a sound placed as it went to rest (writer thread)
        PulseConnector Connect;        // the way to the server
    };

    // Connects at once, on the writer's thread, after asking real-time
    // priority for it; Failed() says whether that worked. The stream clock
    // learns the output latency (what the server holds plus placingLead).
    PulseStream(SoundMixer& mixer, StreamClock& clock, double idleSeconds, double placingLead, Hooks hooks);
    ~PulseStream();
    PulseStream(const PulseStream&) = delete;
    PulseStream& operator=(const PulseStream&) = delete;

    bool Failed() const { return failed_; }
    const std::string& ErrorText() const { return error_; }
    // The writer's priority, as granted, for the trace.
    const std::string& PriorityText() const { return priorityText_; }
    // The queue the stream keeps (QueueSeconds or LongQueueSeconds).
    double Queue() const { return queue_; }
    // How often the server ran out of frames since the stream was made, over
    // every connection it had (each a silence heard), for the trace.
    long Underruns() const { return underruns_; }
    bool Suspended() const;
    // Resting closes the connection, so the server rests as well; resuming
    // connects again.
    void Resume();

private:
    void Start();
    bool Connect();
    void Write();
    // now: the counter reading the last block was noted at.
    void CatchUpAfterGap(std::int64_t now);
    // Before a block is rendered at counter reading now: a sound due on a
    // frame the server has already played starts on the first it plays.
    void StartLateSoundsWhole(std::int64_t now);

    SoundMixer& mixer_;
    StreamClock& clock_;
    double placingLead_;
    MixPuller puller_;
    Hooks hooks_;
    double queue_ = QueueSeconds; // set before the writer runs its loop
    std::string priorityText_;
    std::atomic<bool> failed_ = false;
    std::atomic<long> underruns_ = 0;
    long connectionUnderruns_ = 0; // the writer's own: counted of the connection it has
    bool idle_ = false;            // the writer's own
    std::string error_;
    bool expecting_ = false; // the writer's own, as are the next four
    bool gapSeen_ = false;
    int readingsToWatch_ = 0;
    double leastBehind_ = 0.0;
    int aheadCount_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool started_ = false; // the writer has connected, or failed to
    bool suspended_ = false;
    bool quit_ = false;
    std::unique_ptr<PulseConnection> connection_; // the writer's own once it runs
    std::thread writer_;
};

// The connection through libpulse (pulse_connection.cpp, only where libpulse
// is built in).
PulseConnector LibPulseConnector();
