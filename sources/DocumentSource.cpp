#include "DocumentSource.h"

#include "XMLFileSource.h"
#include "foundation/qstring.h"
#include "system/System.h"

[[maybe_unused]] static constexpr bool useAssertions = true;

DocumentSource* DocumentSource::MakeMenuDocSource()
{
	qstring path(System::AppDirectory());
	path += "Aux-Docs/window-menu";
	return new XMLFileSource(path, false);
}

void DocumentSource::AttachedToDirector(DisplayDirector* director)
{
}

bool DocumentSource::IsNewDocument()
{
	return false;
}

bool DocumentSource::IsReadOnly()
{
	return false;
}

String DocumentSource::DocumentPath()
{
	return String();
}

bool DocumentSource::CanCloseOnSpacebar()
{
	return false;
}

String DocumentSource::FunctionCall(String function, String args, StyleScriptable* context)
{
	if (function == "actionAllowed")
		return String();
	return StyleScriptable::FunctionCall(function, args, context);
}

bool DocumentSource::IsNewMessage()
{
	return false;
}

bool DocumentSource::IsSent()
{
	return false;
}
