#pragma once
// A relay in front of a PostgreSQL server's Unix socket that counts round
// trips: it listens on a socket of the same name in a folder of its own,
// forwards the bytes of every connection both ways, and counts the client's
// request bursts (a client write that follows a server write, or a
// connection's first). Pointing a data source's Servername at hostDir() makes
// every statement of that data source pass through it, so a benchmark can
// count what an operator's action costs on a slow network. With a delay set,
// the first bytes of each burst, either way, wait that long before they go
// on: a network that far away, on loopback.
#include <atomic>
#include <string>
#include <thread>

namespace vandra::bench {

class RoundTripRelay {
public:
    // `serverDir` holds the server's socket `.s.PGSQL.<port>`; the relay's
    // socket of the same name goes in a new folder under `workDir`.
    RoundTripRelay(const std::string& serverDir, const std::string& port, const std::string& workDir);
    ~RoundTripRelay();
    RoundTripRelay(const RoundTripRelay&) = delete;
    RoundTripRelay& operator=(const RoundTripRelay&) = delete;

    bool listening() const { return listener_ >= 0; }
    const std::string& hostDir() const { return hostDir_; }
    // Round trips counted since the start or the last reset().
    long count() const { return count_.load(); }
    void reset() { count_ = 0; }
    // The added delay each way, in milliseconds.
    void setDelay(int ms) { delayMs_ = ms; }

private:
    void run();
    void delay() const;

    std::string serverPath_, hostDir_;
    int listener_ = -1;
    int wake_[2] = {-1, -1};
    std::atomic<long> count_{0};
    std::atomic<int> delayMs_{0};
    std::thread thread_;
};

}  // namespace vandra::bench
