/*
 * Words each change notification as one line of text from the arguments it gets. Every handler
 * passes its words to Say, which puts the client's name in front and appends the line to the
 * shared log, so lines stand in the order the notifications came.
 */
#include "RecordingClient.h"

#include "dom/Attr.h"
#include "tests/support/StringPrinting.h"

// An element without a value gives just its name, while a text holding ab gives "#text:ab". Null
// is worded as "null".
std::string RecordingClient::Describe(Node* node)
{
	if (!node)
		return "null";
	String value = node->NodeValue();
	return Str(node->NodeName()) + (value.empty() ? "" : ":" + Str(value));
}

void RecordingClient::ChildInsertedBefore(Node* newChild, Node* refChild)
{
	Say("inserted " + Describe(newChild) + " before " + Describe(refChild));
}

void RecordingClient::ChildReplaced(Node* newChild, Node* oldChild)
{
	Say("replaced " + Describe(oldChild) + " by " + Describe(newChild));
}

void RecordingClient::ChildRemoved(Node* oldChild)
{
	Say("removed " + Describe(oldChild));
}

void RecordingClient::NodeDying()
{
	Say("dying");
}

void RecordingClient::DataInserted(unsigned long offset, String data)
{
	Say("inserted " + std::to_string(offset) + " " + Str(data));
}

void RecordingClient::DataDeleted(unsigned long offset, unsigned long count)
{
	Say("deleted " + std::to_string(offset) + " " + std::to_string(count));
}

void RecordingClient::DataSet(String data)
{
	Say("set " + Str(data));
}

void RecordingClient::AttributeSet(Attr* attr)
{
	Say("attribute " + Str(attr->Name()) + "=" + Str(attr->Value()));
}
