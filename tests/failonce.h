#pragma once

#include "base/procedure.h"

// Runs statement `line` of procedure `name` in `module`, which fails with `failure` the first
// time only, so that a Retry succeeds. The failure goes to whatever handler the test installed.
inline void failOnce(const Failure &failure, int line, const char *module, const char *name)
{
    bool failed = false;
    Procedure proc(module, name);
    proc.step(line, [&] {
        if (!failed) {
            failed = true;
            throw failure;
        }
    });
}
