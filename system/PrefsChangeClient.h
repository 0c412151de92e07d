#pragma once

#include "foundation/string_slice.h"

// Told about every setting that changes, with its key.
class PrefsChangeClient {
public:
	virtual ~PrefsChangeClient() = default;
	virtual void PrefChanged(string_slice key) = 0;
};
