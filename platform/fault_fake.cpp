// The fault fake's handler: it answers for the fake in use.
#include "platform/fault_fake.h"

#include <cerrno>

// The fake that fault_fake_handler answers for.
static fault_fake* fault_fake_current = nullptr;

deverr_handler fault_fake_use(fault_fake* fake) {
    fault_fake_current = fake;
    return deverr_install(fake ? fault_fake_handler : nullptr);
}

int fault_fake_handler(const device_fault& fault) {
    fault_fake* f = fault_fake_current;
    if (f == nullptr)
        return DEVERR_FAIL;
    f->asked.push_back(fault);
    if (f->on_question)
        f->on_question();
    int a = DEVERR_FAIL;
    if (!f->answers.empty()) {
        a = f->answers.front();
        f->answers.pop_front();
    }
    if (f->errno_after != 0)
        errno = f->errno_after;
    return a;
}
