// A device-error handler for tests: it records every fault it is asked about and gives the
// scripted answers in turn, then fail.
#pragma once

#include <deque>
#include <functional>
#include <vector>

#include "platform/fault.h"

struct fault_fake {
    // The faults asked about, in order.
    std::vector<device_fault> asked;
    // The answers still to give; fail once they are used up.
    std::deque<int> answers;
    // Called at each question before it is answered.
    std::function<void()> on_question;
    // A handler may leave errno changed: when not 0, errno is set to it before answering.
    int errno_after = 0;
};

// Puts the fake in force as the device-error handler; null puts the default back (no
// handler), as deverr_install does. Returns the handler it replaces.
deverr_handler fault_fake_use(fault_fake* fake);
// The handler that answers for the fake in force.
int fault_fake_handler(const device_fault& fault);
