/*
 * Stores each field as a list of variants under its name, with typed Add and Find methods that
 * pass through one private Add and one private Find template. The type has to match exactly in
 * both directions, as no number is converted to another type. Values are copied in and out, so a
 * caller holds no reference into the message.
 */
#pragma once

#include "BPoint.h"
#include "Rectangle.h"

#include <cstdint>
#include <map>
#include <string>
#include <variant>
#include <vector>

// A message: a 32-bit code and named fields, each holding one or more
// values of one type. Finding a name under another type fails.
class BMessage {
public:
	using Value = std::variant<int32_t, int64_t, bool, float, std::string, BPoint, Rectangle>;

	BMessage() : what(0) {}
	explicit BMessage(uint32_t what) : what(what) {}

	// In these methods the parameter type picks the variant's alternative, and with it the type
	// that the field must be read back as.
	void AddInt32(const std::string& name, int32_t value) { Add(name, Value(value)); }
	void AddInt64(const std::string& name, int64_t value) { Add(name, Value(value)); }
	void AddBool(const std::string& name, bool value) { Add(name, Value(value)); }
	void AddFloat(const std::string& name, float value) { Add(name, Value(value)); }
	void AddString(const std::string& name, const std::string& value) { Add(name, Value(value)); }
	void AddPoint(const std::string& name, BPoint value) { Add(name, Value(value)); }
	void AddRect(const std::string& name, const Rectangle& value) { Add(name, Value(value)); }

	// The index counts values in the order they were added, and the default reads the first. On
	// false, the caller's variable is left unchanged.
	bool FindInt32(const std::string& name, int32_t* value, int index = 0) const { return Find(name, index, value); }
	bool FindInt64(const std::string& name, int64_t* value, int index = 0) const { return Find(name, index, value); }
	bool FindBool(const std::string& name, bool* value, int index = 0) const { return Find(name, index, value); }
	bool FindFloat(const std::string& name, float* value, int index = 0) const { return Find(name, index, value); }
	bool FindString(const std::string& name, std::string* value, int index = 0) const
	{
		return Find(name, index, value);
	}
	bool FindPoint(const std::string& name, BPoint* value, int index = 0) const { return Find(name, index, value); }
	bool FindRect(const std::string& name, Rectangle* value, int index = 0) const { return Find(name, index, value); }

	// Reads an integer field, or the fallback when it is absent.
	int32_t Int32Or(const std::string& name, int32_t fallback) const;
	// An absent name counts as 0.
	int CountValues(const std::string& name) const;
	bool HasField(const std::string& name) const { return fields.count(name) != 0; }
	// Removing the name also drops its type, so the name can then be filled with values of another
	// type.
	void RemoveName(const std::string& name) { fields.erase(name); }
	std::vector<std::string> FieldNames() const;

	uint32_t what;

private:
	void Add(const std::string& name, Value value);
	template <typename T>
	bool Find(const std::string& name, int index, T* value) const
	{
		auto field = fields.find(name);
		// In a field with two values, indexes 0 and 1 are valid, while 2 and -1 return false.
		if (field == fields.end() || index < 0 || index >= (int) field->second.size())
			return false;
		// get_if gives null when the variant holds another type, so a mismatch is reported as
		// false instead of an exception.
		const T* found = std::get_if<T>(&field->second[(size_t) index]);
		if (!found)
			return false;
		*value = *found;
		return true;
	}

	std::map<std::string, std::vector<Value>> fields;
};
