#pragma once

#include "qstring.h"

// Reference-counted text shared by the Strings that point into it. The count
// is a plain integer: storage never crosses threads.
class string_storage : public qstring {
public:
	explicit string_storage(string_slice text) : qstring(text), refCount(1) {}

	void AddRef() { ++refCount; }
	void ReleaseRef()
	{
		if (--refCount <= 0)
			delete this;
	}
	int NumRefs() const { return refCount; }

private:
	~string_storage() = default;

	int refCount;
};
