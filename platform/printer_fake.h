// A printer binding for tests: it records what it is sent and fails where a test says.
#pragma once

#include <cerrno>
#include <string>
#include <vector>

#include "platform/printer.h"

struct printer_fake : printer_device {
    bool reachable = true;
    std::string job;                // bytes of the job under way
    std::vector<std::string> jobs;  // jobs handed over
    int sends = 0;
    int fail_send_at = -1;          // the send that fails (counted from 0), -1 for none
    int failing_submits = 0;        // submits that fail before one succeeds
    int submits = 0;

    bool begin() override {
        job.clear();
        return reachable;
    }
    long send(const char* b, std::size_t n) override {
        if (sends++ == fail_send_at) {
            errno = EIO;
            return -1;
        }
        job.append(b, n);
        return static_cast<long>(n);
    }
    long submit() override {
        ++submits;
        if (failing_submits > 0) {
            --failing_submits;
            errno = EIO;
            return -1;
        }
        jobs.push_back(job);
        return 0;
    }
    void discard() override { job.clear(); }
};
