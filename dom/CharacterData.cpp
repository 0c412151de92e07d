#include "CharacterData.h"

#include "DOMChangeClient.h"
#include "DOMException.h"

#include <climits>

[[maybe_unused]] static constexpr bool useAssertions = true;

static unsigned int Clamp(unsigned long value)
{
	return value > UINT_MAX ? UINT_MAX : (unsigned int) value;
}

Node* CharacterData::InsertBefore(Node*, Node*)
{
	throw DOMException(DOMException::HierarchyRequestErr);
}

Node* CharacterData::ReplaceChild(Node*, Node*)
{
	throw DOMException(DOMException::HierarchyRequestErr);
}

Node* CharacterData::RemoveChild(Node*)
{
	throw DOMException(DOMException::NotFoundErr);
}

Node* CharacterData::AppendChild(Node*)
{
	throw DOMException(DOMException::HierarchyRequestErr);
}

String CharacterData::SubstringData(unsigned long offset, unsigned long count) const
{
	return data.substr(Clamp(offset), Clamp(count));
}

void CharacterData::SetData(String newData)
{
	data = newData;
	if (DOMChangeClient* client = GetChangeClient())
		client->DataSet(data);
}

void CharacterData::AppendData(String text)
{
	unsigned long oldLength = data.length();
	data += text;
	if (DOMChangeClient* client = GetChangeClient())
		client->DataInserted(oldLength, text);
}

void CharacterData::InsertData(unsigned long offset, String text)
{
	data.insert(Clamp(offset), text);
	if (DOMChangeClient* client = GetChangeClient())
		client->DataInserted(offset, text);
}

void CharacterData::DeleteData(unsigned long offset, unsigned long count)
{
	data.erase(Clamp(offset), Clamp(count));
	if (DOMChangeClient* client = GetChangeClient())
		client->DataDeleted(offset, count);
}

void CharacterData::ReplaceData(unsigned long offset, unsigned long count, String text)
{
	DeleteData(offset, count);
	InsertData(offset, text);
}
