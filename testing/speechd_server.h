// A private speech service for tests: speech-dispatcher with its espeak-ng module, in a
// folder of its own, its sound sent to a given sound server; what it received is read
// back from its log.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

struct speechd_server {
    std::string dir;
    pid_t pid = -1;
    // The rate its clients start with (DefaultRate, -100 to 100), the user's own.
    int default_rate = 0;

    // The address to put in SPEECHD_ADDRESS.
    std::string address() const { return "unix_socket:" + dir + "/speechd.sock"; }
    // Starts the service with its sound going to the sound server at pulse_address (for
    // PULSE_SERVER); an empty string once its socket answers, or why it did not start.
    std::string start(const std::string& pulse_address);
    // The texts the service has queued to be said, in order, whole, with their priority as
    // the service names it (1 important, 2 message, 3 text).
    struct message {
        std::string text;
        int priority;
    };
    std::vector<message> messages() const;
    // The rates its clients set, in order.
    std::vector<int> rates_set() const;
    // Ends the service and its module.
    void stop();
    ~speechd_server();
};
