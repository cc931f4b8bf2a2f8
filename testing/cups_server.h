// A private print server for tests: cupsd in a folder of its own, with one queue whose
// device is a file, or with none.
#pragma once

#include <sys/types.h>

#include <string>

struct cups_server {
    std::string dir;  // the server's folder, removed at the end
    std::string out;  // the file the queue prints to
    pid_t pid = -1;

    // Starts the server, with the default queue tutrq when with_queue; an empty string,
    // or why the server cannot serve (a reason to skip the test).
    std::string start(bool with_queue);
    // The address to put in CUPS_SERVER.
    std::string socket() const;
    // Runs a shell command against the server, its output thrown away; its status.
    int run(const std::string& command) const;
    ~cups_server();
};
