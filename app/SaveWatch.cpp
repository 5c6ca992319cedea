/*
 * Reports each save of the preference store to another process over a socket that this process
 * already holds open. InstallFromEnvironment takes the descriptor's number from an environment
 * variable and hands the store three callbacks: the bytes at the start, each step, and the result.
 * They share one Socket, whose Tell sends a message and waits for an answer, so the watcher sets
 * the pace of the save.
 */
#include "app/SaveWatch.h"

#include <sys/socket.h>
#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>

namespace whirlwood {

namespace {

// Tells one message and waits for the answer, or stops watching for good: a watcher that went
// away must not stop the game (MSG_NOSIGNAL: no SIGPIPE either).
struct Socket {
    int fd = -1;
    bool open = true;

    void Tell(std::string_view message) {
        // send may take just part of the message, so the rest goes round again.
        while (open && !message.empty()) {
            const ssize_t sent = ::send(fd, message.data(), message.size(), MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (sent <= 0) open = false;
            if (sent > 0) message.remove_prefix(static_cast<size_t>(sent));
        }
        char answer = 0;
        while (open) {
            // One byte is the go-ahead and its value is not looked at; 0 means the other side has
            // closed.
            const ssize_t got = ::recv(fd, &answer, 1, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got != 1) open = false;
            return;
        }
    }
};

}  // namespace

void SaveWatch::InstallFromEnvironment(engine::PreferenceStore& prefs) {
    const char* value = std::getenv(kVariable);
    if (value == nullptr) return;
    const std::string_view text(value);
    int fd = -1;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), fd);
    struct stat info {};
    // "7x" fails because the number ends before the text does, and "-1" because it is negative.
    if (text.empty() || error != std::errc() || end != text.data() + text.size() || fd < 0 ||
        ::fstat(fd, &info) != 0 || !S_ISSOCK(info.st_mode)) {
        std::cerr << "whirlwood: " << kVariable << "=" << text
                  << " names no open socket; saves are not watched\n";
        return;
    }
    // Shared by the three callbacks, so a failure in one silences them all.
    auto socket = std::make_shared<Socket>();
    socket->fd = fd;
    prefs.SetWriteWatch({[socket](std::string_view bytes) {
                             char header[16];
                             std::snprintf(header, sizeof header, "B%08zx", bytes.size());
                             // One message, so that it arrives whole the moment the save begins.
                             std::string message(header);
                             // Five bytes go out as "B00000005" and then the bytes themselves.
                             message.append(bytes);
                             socket->Tell(message);
                         },
                         [socket](engine::PreferenceStore::WriteStep step) {
                             socket->Tell(std::string(1, 'S').append(std::to_string(static_cast<int>(step))));
                         },
                         [socket](bool written) { socket->Tell(written ? "E1" : "E0"); }});
}

}  // namespace whirlwood
