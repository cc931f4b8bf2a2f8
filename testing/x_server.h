// A private X server (Xvfb) for tests, with the X client tools that press keys on it
// and report its lock state.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct x_server {
    // Starts Xvfb on a display number that it picks itself, kept alive across client
    // disconnections; running() tells whether it came up.
    x_server();
    ~x_server();
    x_server(const x_server&) = delete;
    x_server& operator=(const x_server&) = delete;

    bool running() const { return pid > 0; }
    // Ends the server and waits for it.
    void stop();
    // Runs an X client program on this display; whether it exited 0. Its standard
    // output goes to out when given.
    bool run(const std::vector<std::string>& argv, std::string* out = nullptr);
    // Presses and releases a key by its keysym name, as a user would.
    bool press(const std::string& keysym);
    // "on" or "off" for a lock ("Caps Lock", "Num Lock") as the server reports it;
    // empty when it cannot be asked.
    std::string lock_state(const std::string& lock);

    // The display name, such as ":3".
    std::string display;
    // Why the server did not start.
    std::string error;

  private:
    pid_t pid = -1;
};
