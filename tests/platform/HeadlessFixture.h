#pragma once

// Every test here runs on the headless window system, installed for the
// test's lifetime together with its scripted alerts.
#include "tests/support/PlatformFixture.h"
