#pragma once

#include "Action.h"

// Changes nothing: the head of every history, so that undoing always has an
// action to stop at.
class NullAction : public Action {};
