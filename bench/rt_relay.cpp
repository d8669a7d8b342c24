/*
 * A counting relay between PostgreSQL clients and the server's Unix socket. The constructor binds
 * a listener in its own folder and starts run() on a thread. run() polls a wake pipe, the listener
 * and both sockets of each client/server pair, copies bytes across, and counts request bursts.
 * count_ and delayMs_ are atomics because the caller's thread reads and sets them while the relay
 * thread uses them. The destructor writes to the wake pipe to stop the thread, then joins it and
 * closes the descriptors.
 */
#include "bench/rt_relay.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <vector>

namespace vandra::bench {
namespace {

sockaddr_un addressOf(const std::string& path) {
    sockaddr_un a{};
    a.sun_family = AF_UNIX;
    std::strncpy(a.sun_path, path.c_str(), sizeof a.sun_path - 1);
    return a;
}

int connectTo(const std::string& path) {
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = addressOf(path);
    // Returns -1 if either socket() or connect() fails, closing any socket already made.
    if (fd >= 0 && connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) return fd;
    if (fd >= 0) close(fd);
    return -1;
}

// One client's connection and the server connection made for it; `lastFromServer`
// says which side wrote last, so a client write after it starts a round trip.
struct Pair {
    int client, server;
    bool lastFromServer = true;
};

// Moves what is waiting on `from` to `to`; false when either side has closed.
bool forward(int from, int to) {
    char buffer[1 << 16];
    const ssize_t n = read(from, buffer, sizeof buffer);
    // Zero means the peer closed and negative means a read error; either way the pair is dropped.
    if (n <= 0) return false;
    // Loops because a stream write may accept only part of the buffer.
    for (ssize_t sent = 0; sent < n;) {
        const ssize_t w = write(to, buffer + sent, size_t(n - sent));
        if (w <= 0) return false;
        sent += w;
    }
    return true;
}

}  // namespace

RoundTripRelay::RoundTripRelay(const std::string& serverDir, const std::string& port, const std::string& workDir) {
    const std::string name = "/.s.PGSQL." + port;
    serverPath_ = serverDir + name;
    hostDir_ = workDir + "/relay";
    mkdir(hostDir_.c_str(), 0700);
    const std::string path = hostDir_ + name;
    // A socket file left by an earlier run would make bind fail, so it is removed first; a failed
    // mkdir on an existing folder is ignored.
    unlink(path.c_str());
    listener_ = socket(AF_UNIX, SOCK_STREAM, 0);
    const sockaddr_un a = addressOf(path);
    if (listener_ < 0 || bind(listener_, reinterpret_cast<const sockaddr*>(&a), sizeof a) != 0 ||
        listen(listener_, 16) != 0 || pipe(wake_) != 0) {
        if (listener_ >= 0) close(listener_);
        listener_ = -1;
        return;
    }
    thread_ = std::thread([this] { run(); });
}

RoundTripRelay::~RoundTripRelay() {
    if (thread_.joinable()) {
        (void)!write(wake_[1], "x", 1);
        thread_.join();
    }
    for (int fd : {listener_, wake_[0], wake_[1]})
        if (fd >= 0) close(fd);
}

void RoundTripRelay::delay() const {
    // A delay of 0 skips the sleep. The sleep runs on the relay thread, so it stalls every pair,
    // not just the one being forwarded.
    if (const int ms = delayMs_.load()) std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

void RoundTripRelay::run() {
    std::vector<Pair> pairs;
    for (;;) {
        // Layout: 0 is the wake pipe, 1 the listener, and pair i's client and server sit at 2+2i
        // and 3+2i. It is rebuilt on each pass because pairs change.
        std::vector<pollfd> fds = {{wake_[0], POLLIN, 0}, {listener_, POLLIN, 0}};
        for (const Pair& p : pairs) {
            fds.push_back({p.client, POLLIN, 0});
            fds.push_back({p.server, POLLIN, 0});
        }
        if (poll(fds.data(), fds.size(), -1) < 0) continue;
        if (fds[0].revents) break;
        if (fds[1].revents & POLLIN) {
            const int client = accept(listener_, nullptr, nullptr);
            const int server = client >= 0 ? connectTo(serverPath_) : -1;
            // A pair appended here has no entry in fds, so it is first polled on the next pass.
            if (server >= 0) pairs.push_back({client, server});
            else if (client >= 0) close(client);
        }
        std::vector<Pair> open;
        for (size_t i = 0; i < pairs.size(); ++i) {
            Pair p = pairs[i];
            bool alive = true;
            // The server's reply first: a reply and the next request seen in
            // one poll happened in that order.
            if (fds[3 + 2 * i].revents) {
                // Only the first server write after client bytes waits, so there is one delay per
                // reply burst.
                if (!p.lastFromServer) delay();
                alive = forward(p.server, p.client);
                p.lastFromServer = true;
            }
            if (alive && fds[2 + 2 * i].revents) {
                // lastFromServer starts true, so a connection's first write counts. Two client
                // writes before any reply count once.
                if (p.lastFromServer) ++count_, delay();
                p.lastFromServer = false;
                alive = forward(p.client, p.server);
            }
            if (alive) open.push_back(p);
            else close(p.client), close(p.server);
        }
        pairs = std::move(open);
    }
    for (const Pair& p : pairs) close(p.client), close(p.server);
}

}  // namespace vandra::bench
