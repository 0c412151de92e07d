/*
 * Holds the parts of the message that need no template: adding a value, counting values and
 * listing names. Field names come out in sorted order, as the map keeps them.
 */
#include "BMessage.h"

#include "foundation/InternalException.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

void BMessage::Add(const std::string& name, Value value)
{
	std::vector<Value>& values = fields[name];
	// The first value fixes the field's type, so adding an int64_t to a field of int32_t values
	// throws.
	if (useAssertions && !values.empty() && values[0].index() != value.index())
		throw InternalException("BMessage::Add: A field holds values of one type only.");
	values.push_back(std::move(value));
}

int32_t BMessage::Int32Or(const std::string& name, int32_t fallback) const
{
	int32_t value;
	// A field of another type also gives the fallback.
	return FindInt32(name, &value) ? value : fallback;
}

int BMessage::CountValues(const std::string& name) const
{
	auto field = fields.find(name);
	return field == fields.end() ? 0 : (int) field->second.size();
}

std::vector<std::string> BMessage::FieldNames() const
{
	std::vector<std::string> names;
	for (const auto& field : fields)
		names.push_back(field.first);
	return names;
}
