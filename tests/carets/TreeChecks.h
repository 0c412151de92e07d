#pragma once

// The tree checks moved to the shared test support.
#include "tests/support/TreeChecks.h"
